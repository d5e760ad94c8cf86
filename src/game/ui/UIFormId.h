#pragma once
// The numbers of every form of the game. A form is always addressed by one of these; the
// number is the row id of the UIFormInfo table, which gives its asset and group.

#include <string>

namespace game {

enum class UIFormId : int {
    MsgDialog = 1,
    GMForm = 2,
    HomeForm = 10001,
    RepeatPlayForm = 10002,
    GameForm = 10003,
    FailForm = 10004,
    StageSuccessForm = 10005,
    DailySuccessForm = 10006,
    QuitForm = 10007,
    SettingForm = 10008,
    AwardsForm = 10009,
    ResManageFrom = 10010,
    ClearConfirmForm = 10011,
    GetCupForm = 10012,
    DownloadResForm = 10013,
    NetErrorForm = 10014,
    RateForm = 10015,
    LoadErrorForm = 10016,
    GuideForm = 90001,
    LoseForm = 10017,
    LanguageForm = 10018,
    RemoveAdForm = 10019,
    IntIncentiveForm = 10020,
    MessageForm = 10021,
    LevelEvaluateForm = 10022,
    FeedBackForm = 10023,
    ThemeAtlasForm = 10024,
    UnlockAtlasForm = 10025,
    UnlockAtlasAdsForm = 10026,
    ThemeFinForm = 10027,
    RepeatPlayNoScoreForm = 10028,
    ScreenshotForm = 10029,
    TipsForm = 10030,
};

// The enumeration name ("GameForm"), or the number as text for a value without a name.
std::string ToString(UIFormId id);

}  // namespace game
