#pragma once
// The player's language: the languages that can be chosen (in the order of the language
// form) with their display names, the language chosen at start, and the switch to another
// language. A switch reads the new dictionary into a separate table and takes it only when
// the whole read succeeded; until then, and after a failure, every text and the stored
// language stay as they were.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/TimerOwner.h"
#include "framework/Language.h"
#include "game/app/QKInstance.h"

namespace game {

class SettingManager : public QKInstance<SettingManager> {
public:
    static constexpr float RefreshDelaySeconds = 0.4f;

    void InitDataNow();
    void DoDestroy() override;

    // True when `language` cannot be chosen.
    bool IsFilter(framework::Language language) const;
    const std::vector<framework::Language>& LanguageFitter() const { return m_LanguageFitter; }
    // The name shown for a language on the language form ("日本語").
    std::string DisplayName(framework::Language language) const;

    // Reloads the named dictionary of the current language behind the waiting overlay.
    void LoadDictionary(const std::string& dictionaryName);
    // Switches to `language`: the dictionary "Default" of that language is read; on success
    // the language becomes current and is stored, on failure the previous one stays.
    void ChangeLanguage(framework::Language language);

    // The language a start runs in: the stored name when it can be chosen, English for an
    // empty or unknown one; a stored Simplified Chinese follows the device culture (a name
    // with "JP" gives Japanese, with "CN" stays, any other gives English).
    framework::Language ChooseStartLanguage(std::string_view storedName, std::string_view cultureName) const;

    bool IsReloading() const { return m_Reloading; }

private:
    friend class QKInstance<SettingManager>;
    SettingManager();

    void Subscribe();
    void Unsubscribe();
    void OnLoaded(const std::string& assetName);
    void OnFailed(const std::string& assetName, const std::string& message);

    std::vector<framework::Language> m_LanguageFitter;
    std::vector<std::pair<framework::Language, std::string>> m_Lanauages;
    bool m_Subscribed = false;
    bool m_Reloading = false;
    // The language to return to when a switch fails.
    framework::Language m_PreviousLanguage = framework::Language::English;
    bool m_Switching = false;
    engine::TimerOwner m_TimerOwner;
};

}  // namespace game
