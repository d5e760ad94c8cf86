/*
 * Describes how numbered stages, calendar days and theme albums differ, as one constant table of
 * settings and small functions per mode. Code that holds a PlayedPicture asks GameModeInfo::Of for
 * the table of its mode, then reads asset names, title, keys, recording and navigation from it
 * without branching on the mode itself. The table functions take everything about the picture from
 * their argument and hand the real work to GameService, PlayerService or the service links, so the
 * tables hold no state between calls. Report is the one shared routine, and the fields of the
 * table it is called on decide which statistics route it takes.
 */
#include "game/gameplay/GameModeInfo.h"

#include "framework/LocalizationComponent.h"
#include "game/app/GameEntry.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/gameplay/StageAssetNames.h"
#include "game/player/PlayerService.h"
#include "game/player/StatisticsEvent.h"

namespace game {
namespace {

using Names = StageAssetNames;

// Falls back to the key itself when no localization component is present, so a title can still be
// built without one.
std::string Localized(const char* key) {
    return GameEntry::HasLocalization() ? GameEntry::Localization().GetString(key) : key;
}

std::string LevelTitle(int number) {
    return Localized("LevelKey") + " " + std::to_string(number);
}

// Formats the date that was played, not the cycle day the assets are looked up by. 5 March 2024
// gives "20240305".
std::string DayKey(const PlayedPicture& p) {
    return p.DailyTime.Format("yyyyMMdd");
}

// Daily atlas, background, foreground and difference count all go through this one mapping, so
// they agree on which picture is meant. Titles and keys use DailyTime directly.
DateTime CycleDay(const PlayedPicture& p) {
    return GameService::GetDailyCycleDay(p.DailyTime);
}

// Fills a text slot for a mode that has nothing to report, so the slot stays callable and yields
// an empty string.
std::string Nothing(const PlayedPicture&) {
    return {};
}

// Designated initializers must follow the order in which GameModeInfo declares its fields, so a
// new field goes in the matching place in all three tables. Unlike the other two modes, Record
// here passes on every result, lost ones included.
const GameModeInfo kNumbered{
    .Mode = GameMode::SpotDifference,
    .Home = HomeNode::Main,
    .Download = DownloadType::MainGameStage,
    .ResultForm = UIFormId::StageSuccessForm,
    .StageName = "Level",
    .Combo = true,
    .EndsOnLoseForm = true,
    .ReportsProcess = true,
    .StatsParam = "Level",
    .StatsEvent = StatisticsEvent::LevelEvent,
    .BoardVersionParam = true,
    .BackEvent = StatisticsEvent::LevelBack,
    .QuitEvent = StatisticsEvent::LevelQuit,
    .QuitCancelEvent = StatisticsEvent::LevelQuitCancel,
    .Atlas = [](const PlayedPicture& p) { return Names::StageAtlas(p.StageId); },
    .Bg = [](const PlayedPicture& p) { return Names::StageBg(p.StageId); },
    .Fg = [](const PlayedPicture& p) { return Names::StageFg(p.StageId); },
    .Title = [](const PlayedPicture& p) { return LevelTitle(p.StageId); },
    .LikeKey = [](const PlayedPicture& p) { return "Level_" + std::to_string(p.StageId); },
    .StatsValue = [](const PlayedPicture& p) { return std::to_string(p.StageId); },
    .ProcessId = [](const PlayedPicture& p) { return std::to_string(p.StageId); },
    .DifferentNum = [](const PlayedPicture& p) { return GameService::StageDifferentNum(p.StageId); },
    // Stages 1-9 ship with the game; later ones must be downloaded and recorded.
    .Shipped = [](const PlayedPicture& p) { return p.StageId < 10; },
    .Record = [](const StageResult& r) { PlayerService::Instance().StageClear(r); },
    .Begun =
        [](const PlayedPicture& p) {
            // Only stages 2 to 20 send a start event. The ids advance by two per stage from
            // Level2Start: stage 2 adds 0, stage 3 adds 2, stage 20 adds 36. The numbering in
            // StatisticsEvent has to keep that spacing.
            if (p.StageId > 1 && p.StageId <= 20) {
                GameServiceLinks::Call(GameServiceLinks::Current().OnEvent, "OnEvent",
                                       StatisticsEvent::Level2Start + (p.StageId - 2) * 2);
            }
            GameService::Instance().PreloadDownStages();
            PlayerService::Instance().StartPlayStage(p.StageId);
        },
    .Start = [](const PlayedPicture& p,
                bool isNext) { GameService::Instance().InitStageGame(p.StageId, isNext); },
    .Back = [] { GameService::Instance().BackToHome(); },
    .Next = [](const PlayedPicture& p) -> std::optional<PlayedPicture> {
        // The last stage has no successor, so the player service is asked only below StageNum. It
        // picks the number, which need not be taken as StageId + 1.
        if (p.StageId >= GameService::StageNum) return std::nullopt;
        PlayedPicture next = p;
        next.StageId = PlayerService::Instance().GetNextStageLevel(p.StageId);
        return next;
    },
};

// Start ignores its isNext flag, since Next never yields a picture in this mode.
const GameModeInfo kDaily{
    .Mode = GameMode::SpotDifferenceDaily,
    .Home = HomeNode::Daily,
    .Download = DownloadType::DailyStage,
    .ResultForm = UIFormId::DailySuccessForm,
    .StageName = "Daily",
    .Combo = false,
    .EndsOnLoseForm = false,
    .ReportsProcess = true,
    .StatsParam = "Daily",
    .StatsEvent = StatisticsEvent::DailyEvent,
    .BoardVersionParam = false,
    .BackEvent = StatisticsEvent::DailyBack,
    .QuitEvent = StatisticsEvent::DailyQuit,
    .QuitCancelEvent = StatisticsEvent::DailyQuitCancel,
    .Atlas = [](const PlayedPicture& p) { return Names::DailyAtlas(CycleDay(p)); },
    .Bg = [](const PlayedPicture& p) { return Names::DailyBg(CycleDay(p)); },
    .Fg = [](const PlayedPicture& p) { return Names::DailyFg(CycleDay(p)); },
    .Title =
        [](const PlayedPicture& p) {
            return GameService::GetMonthName(p.DailyTime.Month()) +
                   GameService::GetDay(p.DailyTime.Day());
        },
    .LikeKey = [](const PlayedPicture& p) { return "Daily_" + DayKey(p); },
    .StatsValue = DayKey,
    .ProcessId = [](const PlayedPicture& p) { return p.DailyTime.Format("yyyy-MM-dd"); },
    .DifferentNum =
        [](const PlayedPicture& p) {
            // The count is looked up by atlas name, so it follows the cycle day's picture rather
            // than the calendar date.
            return GameService::DailyDifferentNum(Names::DailyAtlas(CycleDay(p)));
        },
    // Every daily picture comes from the content server.
    .Shipped = [](const PlayedPicture&) { return false; },
    .Record =
        [](const StageResult& r) {
            if (r.Won) PlayerService::Instance().FinishDailyStage(r);
        },
    .Begun = [](const PlayedPicture&) { GameService::Instance().PrefetchNextDaily(); },
    .Start = [](const PlayedPicture& p,
                bool) { GameService::Instance().InitDailyGame(p.DailyTime); },
    .Back = [] { GameService::Instance().BackToHome(); },
    // A day leads back to its calendar.
    .Next = [](const PlayedPicture&) -> std::optional<PlayedPicture> { return std::nullopt; },
};

// A null StatsParam is what sends Report down its theme route; StatsEvent is then not read there.
// ThemeStageId counts from zero, so the title adds one: index 0 is shown as 1.
const GameModeInfo kTheme{
    .Mode = GameMode::SDTheme,
    .Home = HomeNode::Theme,
    .Download = DownloadType::ThemeStage,
    .ResultForm = UIFormId::ThemeFinForm,
    .StageName = "Daily",
    .Combo = false,
    .EndsOnLoseForm = false,
    .ReportsProcess = false,
    .StatsParam = nullptr,
    .StatsEvent = 0,
    .BoardVersionParam = false,
    .BackEvent = StatisticsEvent::ThemeBack,
    .QuitEvent = StatisticsEvent::ThemeQuit,
    .QuitCancelEvent = StatisticsEvent::ThemeQuitCancel,
    .Atlas = [](const PlayedPicture& p) { return Names::ThemeAtlas(p.ThemeId, p.ThemeStageId); },
    .Bg = [](const PlayedPicture& p) { return Names::ThemeBg(p.ThemeId, p.ThemeStageId); },
    .Fg = [](const PlayedPicture& p) { return Names::ThemeFg(p.ThemeId, p.ThemeStageId); },
    .Title = [](const PlayedPicture& p) { return LevelTitle(p.ThemeStageId + 1); },
    .LikeKey =
        [](const PlayedPicture& p) {
            // Uses the zero-based index, unlike the title: the first picture of album 3 gives
            // "Theme_3_0".
            return "Theme_" + std::to_string(p.ThemeId) + "_" + std::to_string(p.ThemeStageId);
        },
    .StatsValue = Nothing,
    .ProcessId = Nothing,
    .DifferentNum =
        [](const PlayedPicture& p) { return GameService::ThemeDifferentNum(p.ThemeStageId); },
    // The first picture of every album counts as shipped once it is on the device.
    .Shipped = [](const PlayedPicture& p) { return p.ThemeStageId == 0; },
    .Record =
        [](const StageResult& r) {
            // A lost picture leaves both the player record and the album progress as they were.
            if (!r.Won) return;
            PlayerService::Instance().FinishThemeStage();
            GameService::Instance().SetThemeProgess(r.ThemeId, r.ThemeStageId,
                                                    PlayerService::ThemeCrown(r));
        },
    .Begun =
        [](const PlayedPicture&) {
            GameServiceLinks::Call(GameServiceLinks::Current().CloseUIForm, "CloseUIForm",
                                   UIFormId::ThemeAtlasForm);
            GameService::Instance().PreloadDownThemeStages();
        },
    .Start =
        [](const PlayedPicture& p, bool isNext) {
            GameService::Instance().InitThemeGame(p.ThemeId, p.ThemeStageId, isNext);
        },
    .Back = [] { GameService::Instance().BackToThemeAtlas(); },
    .Next = [](const PlayedPicture& p) -> std::optional<PlayedPicture> {
        const ThemeAtlasData* album = GameService::Instance().GetThemeData(p.ThemeId);
        // An unknown album ends the run just like its last picture. With ImgNum 12, index 10 leads
        // to 11, and index 11 has no next.
        if (album == nullptr || p.ThemeStageId + 1 >= album->ImgNum) return std::nullopt;
        PlayedPicture next = p;
        next.ThemeStageId += 1;
        return next;
    },
};

}  // namespace

// Returns a reference to a table that lives as long as the program, so callers may keep it. A
// value outside the enum gets the numbered table.
const GameModeInfo& GameModeInfo::Of(GameMode mode) {
    switch (mode) {
        case GameMode::SpotDifferenceDaily:
            return kDaily;
        case GameMode::SDTheme:
            return kTheme;
        case GameMode::SpotDifference:
            break;
    }
    return kNumbered;
}

// Sends one key and value to statistics. Theme pictures pass on the value alone, and key and
// versionParams are ignored. The version parameters follow the caller's argument;
// BoardVersionParam is not consulted here.
void GameModeInfo::Report(const PlayedPicture& p, const char* key, const std::string& value,
                          bool versionParams) const {
    GameServiceLinks& links = GameServiceLinks::Current();
    // Has to return before the code below, because building a std::string from a null StatsParam
    // is undefined behaviour.
    if (StatsParam == nullptr) {
        GameServiceLinks::Call(links.OnCurThemeEvent, "OnCurThemeEvent", value);
        return;
    }
    // The parameters are set ahead of OnEvent, which is passed only the event id and so carries
    // none of them itself.
    GameServiceLinks::Call(links.SetParam, "SetParam", std::string(StatsParam), StatsValue(p));
    GameServiceLinks::Call(links.SetParam, "SetParam", std::string(key), value);
    if (versionParams) GameServiceLinks::Call(links.SetVersionParam, "SetVersionParam");
    GameServiceLinks::Call(links.OnEvent, "OnEvent", StatsEvent);
}

}  // namespace game
