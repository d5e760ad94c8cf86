/*
 * Reads four switches from the setting store on opening, and turns a tap on one into a flipped
 * flag, its effect and a redraw by ShowIcons. Vibration and outlines are written to the store
 * here, while music and sound go through SoundExtension::Mute. The other buttons open further
 * pages or the privacy policy. The close button and the back key share one path, a fade followed
 * by CloseOnce, and OnClose then announces that the game may resume.
 */
#include "game/home/SettingForm.h"

#include "game/app/ProcedureCheckVersion.h"

#include "engine/FormBinding.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "framework/ResourceComponent.h"
#include "framework/SettingComponent.h"
#include "framework/UIComponent.h"
#include "game/app/BuiltinDataComponent.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/app/QKNotification.h"
#include "game/home/DialogForms.h"
#include "game/platform/PlatformComponent.h"
#include "game/player/StatisticsEvent.h"
#include "game/ui/SoundExtension.h"
#include "game/ui/UIExtension.h"
#include "game/ui/UIUtils.h"

namespace game {

namespace {

constexpr const char* kSwitchOn = "Setting/ui_Setting_toggle_on";
constexpr const char* kSwitchOff = "Setting/ui_Setting_toggle_off";

void ShowSwitch(engine::Image* image, bool on) {
    if (image != nullptr)
        UIUtils::ReplaceImageAtlasInModules(image, on ? kSwitchOn : kSwitchOff, false);
}

// The version of the resources in use: the loaded version list's, else the built-in one.

}  // namespace

void SettingForm::Register() {
    GameEntry::UI().RegisterUIFormLogic(LogicName, [] { return std::make_unique<SettingForm>(); });
}

void SettingForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    ResultDialog::OnUpdate(elapseSeconds, realElapseSeconds);
    if (DialogForms::BackPressed(*this)) OnCloseClick();
}

// The paths must match the form's node tree. Outlines have a switch but no muted icon, unlike the
// other three.
void SettingForm::Bind(engine::FormBinding& bind) {
    MusicMutedIcon = bind.GetNode("Panel/MusicBtn/Icon/Muted");
    SoundMutedIcon = bind.GetNode("Panel/SoundBtn/Icon/Muted");
    VibrationMutedIcon = bind.GetNode("Panel/VibrationBtn/Icon/Muted");
    m_MusicSwitch = bind.Get<engine::Image>("Panel/MusicBtn/Switch");
    m_SoundSwitch = bind.Get<engine::Image>("Panel/SoundBtn/Switch");
    m_VibrationSwitch = bind.Get<engine::Image>("Panel/VibrationBtn/Switch");
    m_OutlineSwitch = bind.Get<engine::Image>("Panel/OutlineBtn/Switch");
    VersionText = bind.Get<engine::Text>("Panel/VersionText");
    ResBtn = bind.GetNode("Panel/ResBtn");
    bind.OnClick("Panel/MusicBtn", [this] { OnMusicClick(); });
    bind.OnClick("Panel/SoundBtn", [this] { OnSoundClick(); });
    bind.OnClick("Panel/VibrationBtn", [this] { OnVibrationClick(); });
    bind.OnClick("Panel/OutlineBtn", [this] { OnOutlineClick(); });
    bind.OnClick("Panel/ResBtn", [this] { OnResClick(); });
    bind.OnClick("Panel/PrivacyBtn", [this] { OnPrivacyClick(); });
    bind.OnClick("Panel/LanguageBtn", [this] { OnLanguageClick(); });
    bind.OnClick("Panel/FeedBackBtn", [this] { OnFeedBackClick(); });
    bind.OnClick("Panel/CloseBtn", [this] { OnCloseClick(); });
}

void SettingForm::OnOpen(const std::any& userData) {
    ResultDialog::OnOpen(userData);
    // The flags are read again on each opening, so they follow changes made while the page was
    // closed. With nothing stored, music starts muted, sound and vibration on, and outlines off.
    auto& setting = GameEntry::Setting();
    isMusicMuted = setting.GetBool(Constant::Setting::MusicMuted, true);
    isSoundMuted = setting.GetBool(Constant::Setting::SoundMuted, false);
    isVibOn = setting.GetBool(Constant::Setting::Vibrate, true);
    isOutlineOn = setting.GetBool(Constant::Setting::HighContrastOutlines, false);
    ShowIcons();
    DialogForms::SetText(VersionText, VersionLine());
}

void SettingForm::OnClose(bool isShutdown, const std::any& userData) {
    ResultDialog::OnClose(isShutdown, userData);
    // Nothing should be told to resume while the application shuts down.
    if (isShutdown) return;
    // Pushed here and not in OnCloseClick, so that a close which bypasses the button also sends
    // it.
    QKNotification::Push(this, Constant::Notification::EventId_Game,
                         Constant::Notification::Game_Resume);
}

// With version name 1.2.0 and resource version 35 the line reads "gv:1.2.0 rv:35". Without a
// platform the name stays empty, giving "gv: rv:35".
std::string SettingForm::VersionLine() {
    const std::string verName =
        GameEntry::HasPlatform() ? GameEntry::GamePlatform().GetVersionName() : std::string();
    return "gv:" + verName + " rv:" + ProcedureCheckVersion::CurrentResourceVersion();
}

// The icons mark the off state and the switches the on state. The two muted flags are therefore
// negated for the switches, and isVibOn is negated for its icon. Handlers must change their flag
// before calling this.
void SettingForm::ShowIcons() {
    DialogForms::SetActive(MusicMutedIcon, isMusicMuted);
    DialogForms::SetActive(SoundMutedIcon, isSoundMuted);
    DialogForms::SetActive(VibrationMutedIcon, !isVibOn);
    ShowSwitch(m_MusicSwitch, !isMusicMuted);
    ShowSwitch(m_SoundSwitch, !isSoundMuted);
    ShowSwitch(m_VibrationSwitch, isVibOn);
    ShowSwitch(m_OutlineSwitch, isOutlineOn);
}

// Muting also stops the track, so unmuting has to start one again: the home track if the home form
// is open, else the game track. The group is unmuted before PlayMusic runs.
void SettingForm::OnMusicClick() {
    isMusicMuted = !isMusicMuted;
    SoundExtension::Mute(SoundExtension::MusicGroupName, isMusicMuted);
    if (isMusicMuted) {
        DialogForms::OnEvent(StatisticsEvent::SettingMusicOff);
        SoundExtension::StopMusic();
    } else {
        DialogForms::OnEvent(StatisticsEvent::SettingMusicOn);
        const bool atHome = UIExtension::HasUIForm(UIFormId::HomeForm);
        SoundExtension::PlayMusic(atHome ? DialogForms::MusicHome : DialogForms::MusicGame);
    }
    ShowIcons();
}

// Unlike music, this has no track to stop or restart, so changing the group's mute state is
// enough.
void SettingForm::OnSoundClick() {
    isSoundMuted = !isSoundMuted;
    SoundExtension::Mute(SoundExtension::SoundGroupName, isSoundMuted);
    DialogForms::OnEvent(isSoundMuted ? StatisticsEvent::SettingSoundOff
                                      : StatisticsEvent::SettingSoundOn);
    ShowIcons();
}

void SettingForm::OnVibrationClick() {
    isVibOn = !isVibOn;
    auto& setting = GameEntry::Setting();
    setting.SetBool(Constant::Setting::Vibrate, isVibOn);
    // Saved with the tap itself, so the choice does not depend on how the page is closed later.
    setting.Save();
    DialogForms::OnEvent(isVibOn ? StatisticsEvent::SettingVibrateOn
                                 : StatisticsEvent::SettingVibrateOff);
    ShowIcons();
}

// Only the stored value and the switch change here, and no statistics event is sent.
void SettingForm::OnOutlineClick() {
    isOutlineOn = !isOutlineOn;
    auto& setting = GameEntry::Setting();
    setting.SetBool(Constant::Setting::HighContrastOutlines, isOutlineOn);
    setting.Save();
    ShowIcons();
}

void SettingForm::OnResClick() {
    UIExtension::OpenUIForm(UIFormId::ResManageFrom);
}

void SettingForm::OnPrivacyClick() {
    // Without a platform component the tap does nothing.
    if (GameEntry::HasPlatform()) GameEntry::GamePlatform().PrivacyPolicy();
}

void SettingForm::OnLanguageClick() {
    UIExtension::OpenUIForm(UIFormId::LanguageForm);
}

void SettingForm::OnFeedBackClick() {
    UIExtension::OpenUIForm(UIFormId::FeedBackForm);
}

void SettingForm::OnCloseClick() {
    // The form is closed from the fade's callback, so OnClose and its resume notification do not
    // run directly in the tap.
    FadeOut([this] { CloseOnce(); });
}

}  // namespace game
