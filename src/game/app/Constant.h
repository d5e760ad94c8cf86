/*
 * Names and numbers that senders, listeners and stored settings must agree on, grouped by purpose
 * and without state. A notification is addressed by two of them, an integer channel and a message
 * text, which GMForm.cpp passes together to QKNotification::Push. Settings keys name values in the
 * setting component, so changing such a text cuts the game off from what was stored under the old
 * one.
 */
#pragma once
// The game's constants: ad placements, notification channels and keys, settings keys,
// player record keys.

namespace game {

// The texts are plain character pointers: compare them as strings, since == between two of them
// compares addresses and not letters. A group can be shortened with an alias, as GMForm.cpp does
// with N for Notification.
struct Constant {
    struct AD {
        // The one entry here whose text differs from its constant's name, so a search for
        // AD_Loading does not find places that hold the text itself.
        static constexpr const char* AD_Loading = "ADLoadingKey";
        static constexpr const char* ba_001 = "ba_001";
        static constexpr const char* cp_001 = "cp_001";
        static constexpr const char* cp_002 = "cp_002";
        static constexpr const char* cp_003 = "cp_003";
        static constexpr const char* cp_004 = "cp_004";
        static constexpr const char* cp_005 = "cp_005";
        static constexpr const char* sp_001 = "sp_001";
        static constexpr const char* sp_002 = "sp_002";
        static constexpr const char* sp_003 = "sp_003";
        static constexpr const char* sp_004 = "sp_004";
    };

    // The developer command codes are configuration values (custom strings of
    // QKConfigComponent under these keys), not code: a build without them accepts none.
    // The settings key of the debug difference view keeps its historical name.
    struct GM {
        static constexpr const char* GmPassLevel = "GmPassLevel";
        static constexpr const char* GmAllLevel = "GmAllLevel";
        static constexpr const char* GmAd = "GmAd";
        static constexpr const char* GmOpen = "GmOpen";
        // Unlike the four keys above, this one is a boolean in the setting component.
        // GMForm::KaiGua sets it to true before it posts Game_GM_View.
        static constexpr const char* GmViewSettingKey = "qz5826";
    };

    struct NetKey {
        static constexpr const char* Hotfix = "hotter";
    };

    // The channel ids must stay distinct, as they are what keeps the groups of messages below
    // apart. A message pushed with the wrong id goes out on another channel, and the compiler
    // cannot notice, because the ids are plain integers and the messages plain texts.
    struct Notification {
        static constexpr int EventId_Home = 10001;
        static constexpr int EventId_Game = 20001;
        static constexpr int EventId_Guide = 30001;
        static constexpr int EventId_Common = 40001;
        // Posted by the framework layer when a dictionary finished loading.
        static constexpr int EventId_Dictionary = 90000;

        // Channel 10001.
        static constexpr const char* Home_ShowBanner = "Home_ShowBanner";
        static constexpr const char* Home_SelectDay = "Home_SelectDay";
        static constexpr const char* Home_ShowMainStart = "Home_ShowMainStart";
        static constexpr const char* Home_HideMainStart = "Home_HideMainStart";
        static constexpr const char* Home_ShowBadge = "Home_ShowBadge";
        static constexpr const char* Home_GetBadge = "Home_GetBadge";
        static constexpr const char* Home_GetCup = "Home_GetCup";
        static constexpr const char* Home_RefreshMainDailyImg = "Home_RefreshMainDailyImg";
        // Posted by GMForm::UnlockStagesBelow after the player's furthest stage has been updated,
        // so that the list is refreshed from the new value.
        static constexpr const char* Home_RefreshMainListImg = "Home_RefreshMainListImg";
        static constexpr const char* Home_RemoveAdReloadView = "Home_RemoveAdReloadView";
        static constexpr const char* Home_RefreshThemeList = "Home_RefreshThemeList";
        static constexpr const char* Home_ShowThemeRedDot = "Home_ShowThemeRedDot";
        static constexpr const char* Home_ChangeHomeNode = "Home_ChangeHomeNode";
        // Not limited to channel 10001: GMForm::OnChangeBGClick pushes the same text on 20001 too,
        // so a listener on either channel can react.
        static constexpr const char* ChangeBG = "ChangeBG";

        // Channel 20001.
        static constexpr const char* Game_Next = "Game_Next";
        static constexpr const char* Game_Revive = "Game_Revive";
        static constexpr const char* Game_Restart = "Game_Restart";
        static constexpr const char* Game_Success = "Game_Success";
        // The developer panel's own win message, kept apart from Game_Success;
        // GMForm::OnClearClick posts it.
        static constexpr const char* Game_GmSuccess = "Game_GmSuccess";
        static constexpr const char* Game_GM_View = "Game_GM_View";
        static constexpr const char* Game_Fail = "Game_Fail";
        static constexpr const char* Game_ShowDiff = "Game_ShowDiff";
        static constexpr const char* Game_Resume = "Game_Resume";
        static constexpr const char* Game_Clear = "Game_Clear";

        // Channel 30001.
        static constexpr const char* Refresh_Guide = "Refresh_Guide";

        // Channel 40001.
        static constexpr const char* Refresh_Language = "Refresh_Language";
        static constexpr const char* Refresh_Tips = "Refresh_Tips";

        // Channel 90000.
        static constexpr const char* Language = "Language";

        // Declared for completeness; nothing posts them.
        static constexpr const char* STARTGAME = "StartGame";
        static constexpr const char* CLOSEVIEW = "CloseView";
        static constexpr const char* ContinueLoading = "ContinueLoading";
        static constexpr const char* LoadingFinish = "LoadingFinish";
        static constexpr const char* ShowInterstitial = "ShowInterstitial";
        // Name of the time stamp taken when a stage starts.
        static constexpr const char* StartStageGame = "StartStageGame";
    };

    struct Player {
        static constexpr const char* PlayerData = "PlayerData";
        static constexpr const char* StatisticsData = "StatisticsData";
        // A number, unlike the two text keys above it, so it cannot be used in their place.
        static constexpr int RemoveAdId = 1;
    };

    struct Setting {
        static constexpr const char* Language = "Setting.Language";
        // A pattern, not a finished key: the {0} has to be replaced by a sound group's name first.
        // With Music it gives Setting.MusicMuted and with Sound it gives Setting.SoundMuted, the
        // same texts as the constants below, so the pattern and those constants must change
        // together.
        static constexpr const char* SoundGroupMuted = "Setting.{0}Muted";
        // Filled in the same way: Music gives Setting.MusicVolume, which equals MusicVolume below.
        static constexpr const char* SoundGroupVolume = "Setting.{0}Volume";
        static constexpr const char* MusicMuted = "Setting.MusicMuted";
        static constexpr const char* MusicVolume = "Setting.MusicVolume";
        static constexpr const char* SoundMuted = "Setting.SoundMuted";
        static constexpr const char* SoundVolume = "Setting.SoundVolume";
        // GMForm reads this with a default of true, so vibration counts as on until a value is
        // stored. This key and IsIphoneX lack the Setting. prefix of their neighbours; adding it
        // would make values saved so far unreachable.
        static constexpr const char* Vibrate = "Vibrate";
        // Rings and hint marks in the outlined, high-contrast look.
        static constexpr const char* HighContrastOutlines = "Setting.HighContrastOutlines";
        static constexpr const char* IsIphoneX = "IsIphoneX";
    };
};

}  // namespace game
