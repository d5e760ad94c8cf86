#pragma once
// The settings form and the small dialogs around the home screen and the board: their
// registration with the form manager and what they share (localized texts, the click
// sound, statistics, the message and prompt entries the services reach through their
// link slots).

#include <string>

#include "game/gameplay/GameServiceLinks.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace game {

class UGuiFormBase;

class DialogForms {
public:
    // Sound table rows used by the dialogs.
    static constexpr int SoundClick = 20;
    static constexpr int SoundShutter = 21;
    // Music rows: the home screen's and the board's.
    static constexpr int MusicHome = 1;
    static constexpr int MusicGame = 2;

    // Registers the logic of every dialog of this group; safe to call again.
    static void Register();

    // Opens the message form with the localized texts of three keys.
    static void ShowMessage(const std::string& titleKey, const std::string& messageKey,
                            const std::string& buttonKey);
    // Shows the built-in confirmation dialog with its one button; the action runs the
    // prompt's delay after the press.
    static void ShowPrompt(const GameServiceLinks::Prompt& prompt);

    // The localized text of a key.
    static std::string Text(const std::string& key);
    static void SetText(engine::Text* text, const std::string& value);
    static void SetActive(engine::Node* node, bool active);
    static void PlaySound(int soundId);
    static void OnEvent(int id);

    // True in the frame the back key (Android's back button, Escape on a desktop) goes
    // down, for the form drawn above every other open form, outside any dialog fade. The
    // click sound plays, as for the button the key stands in for.
    static bool BackPressed(const UGuiFormBase& form);
    // Whether no other open form draws above `form`.
    static bool IsTopForm(const UGuiFormBase& form);
};

}  // namespace game
