#pragma once
// The settings page, opened from the home screen and from the board: music, sound,
// vibration and high-contrast outline switches (each stored at once), the language, feedback, privacy and storage
// entries, and the version line. Closing it by any path lets a paused board resume.

#include <string>

#include "game/gameplay/ResultDialog.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

class SettingForm : public ResultDialog {
public:
    static constexpr const char* LogicName = "SettingForm";
    static void Register();

    // The back key answers as the close button does.
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    void OnMusicClick();
    void OnSoundClick();
    void OnVibrationClick();
    void OnOutlineClick();
    void OnResClick();
    void OnPrivacyClick();
    void OnLanguageClick();
    void OnFeedBackClick();
    void OnCloseClick();

    // "gv:{application version} rv:{resource version}".
    static std::string VersionLine();

    engine::Node* ResBtn = nullptr;
    engine::Node* MusicMutedIcon = nullptr;
    engine::Node* SoundMutedIcon = nullptr;
    engine::Node* VibrationMutedIcon = nullptr;
    engine::Text* VersionText = nullptr;
    bool isMusicMuted = true;
    bool isSoundMuted = false;
    bool isVibOn = true;
    bool isOutlineOn = false;

protected:
    void Bind(engine::FormBinding& bind) override;

private:
    void ShowIcons();

    engine::Image* m_MusicSwitch = nullptr;
    engine::Image* m_SoundSwitch = nullptr;
    engine::Image* m_VibrationSwitch = nullptr;
    engine::Image* m_OutlineSwitch = nullptr;
};

}  // namespace game
