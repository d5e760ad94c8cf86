/*
 * Turns a form number into text: a switch picks the spelled-out enumeration name, and a value
 * without a case leaves the switch and comes back as its decimal digits.
 */
#include "game/ui/UIFormId.h"

namespace game {

// The names are written out by hand, so an enumerator added or renamed in the header needs the
// same change here. A forgotten case still gives a result, but only the number: without its case,
// TipsForm would read "10030". The switch has no default label, which lets compilers that check
// enum switches report the gap.
std::string ToString(UIFormId id) {
    switch (id) {
        case UIFormId::MsgDialog: return "MsgDialog";
        case UIFormId::GMForm: return "GMForm";
        case UIFormId::HomeForm: return "HomeForm";
        case UIFormId::RepeatPlayForm: return "RepeatPlayForm";
        case UIFormId::GameForm: return "GameForm";
        case UIFormId::FailForm: return "FailForm";
        case UIFormId::StageSuccessForm: return "StageSuccessForm";
        case UIFormId::DailySuccessForm: return "DailySuccessForm";
        case UIFormId::QuitForm: return "QuitForm";
        case UIFormId::SettingForm: return "SettingForm";
        case UIFormId::AwardsForm: return "AwardsForm";
        case UIFormId::ResManageFrom: return "ResManageFrom";
        case UIFormId::ClearConfirmForm: return "ClearConfirmForm";
        case UIFormId::GetCupForm: return "GetCupForm";
        case UIFormId::DownloadResForm: return "DownloadResForm";
        case UIFormId::NetErrorForm: return "NetErrorForm";
        case UIFormId::RateForm: return "RateForm";
        case UIFormId::LoadErrorForm: return "LoadErrorForm";
        case UIFormId::GuideForm: return "GuideForm";
        case UIFormId::LoseForm: return "LoseForm";
        case UIFormId::LanguageForm: return "LanguageForm";
        case UIFormId::RemoveAdForm: return "RemoveAdForm";
        case UIFormId::IntIncentiveForm: return "IntIncentiveForm";
        case UIFormId::MessageForm: return "MessageForm";
        case UIFormId::LevelEvaluateForm: return "LevelEvaluateForm";
        case UIFormId::FeedBackForm: return "FeedBackForm";
        case UIFormId::ThemeAtlasForm: return "ThemeAtlasForm";
        case UIFormId::UnlockAtlasForm: return "UnlockAtlasForm";
        case UIFormId::UnlockAtlasAdsForm: return "UnlockAtlasAdsForm";
        case UIFormId::ThemeFinForm: return "ThemeFinForm";
        case UIFormId::RepeatPlayNoScoreForm: return "RepeatPlayNoScoreForm";
        case UIFormId::ScreenshotForm: return "ScreenshotForm";
        case UIFormId::TipsForm: return "TipsForm";
    }
    // Reached for a number without an enumerator, which a cast from int can produce: 3 gives "3".
    return std::to_string(static_cast<int>(id));
}

}  // namespace game
