#pragma once
// Tells the player, with the built-in message dialog, that progress cannot be saved (a data
// folder that is a file, read-only or gone): once per run of failed saves, as soon as a
// dialog can be seen (the launch over and its loading screen gone). The game plays on; the
// settings store logs the failure itself, once.

#include <string>

namespace framework {
class SettingComponent;
}

namespace game {

class SaveFailureNotice {
public:
    static constexpr const char* MessagePrefix = "Progress cannot be saved: ";

    // Routes the store's save failures to the dialog.
    static void Install(framework::SettingComponent& settings);
    // The dialog's text for a failure reason of the settings store.
    static std::string Message(const std::string& reason);

private:
    // Shows the waiting notice now, or retries shortly while the launch still covers the
    // screen.
    static void ShowWhenPossible();
    static bool CanShow();

    static inline std::string s_Pending;
    static inline bool s_Waiting = false;
};

}  // namespace game
