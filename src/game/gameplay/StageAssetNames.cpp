/*
 * Builds atlas, sprite and asset names from stage numbers, calendar days and album indices by
 * plain string joining. Nothing is checked for existence, so a wrong number yields a well-formed
 * name that matches no asset. Daily names expect a day already folded by DailyCycleDay.
 */
#include "game/gameplay/StageAssetNames.h"

#include <cstdint>

#include "game/app/QKConstant.h"
#include "game/data/AssetUtility.h"

namespace game {
namespace {
std::string N(int v) {
    return std::to_string(v);
}
}  // namespace

std::string StageAssetNames::StageAtlas(int stage) {
    return "GameStage_" + N(stage);
}
std::string StageAssetNames::StageBg(int stage) {
    return N(stage) + "_bg_stage";
}
std::string StageAssetNames::StageFg(int stage) {
    return N(stage) + "_fg_stage";
}
// Adding 8 rounds the division up: stage 9 gives 17 / 9 = 1 and stage 10 gives 18 / 9 = 2. Zero
// and negative stages map to atlas 0.
std::string StageAssetNames::StageSmallAtlas(int stage) {
    return "GameStageS_" + N(stage > 0 ? (stage + 8) / 9 : 0);
}
std::string StageAssetNames::StageSmall(int stage) {
    return N(stage) + "_stage_s";
}

// Both times are cut to midnight, so the tick difference is a whole number of days. In a 30-day
// cycle, 35 days after the start gives 35 % 30 = 5, the start plus 5 days. Days before the start
// are mirrored, not counted backwards: 3 days before also gives the start plus 3.
DateTime StageAssetNames::DailyCycleDay(const DateTime& date, const DateTime& start,
                                        int dailyNum) {
    const DateTime day = date.Date();
    const DateTime first = start.Date();
    const std::int64_t d = (day.Ticks() - first.Ticks()) / DateTime::TicksPerDay;
    if (d >= 0 && d < dailyNum) return day;
    // Keeps the remainder below from dividing by zero.
    if (dailyNum <= 0) return first;
    const std::int64_t b = (d < 0 ? -d : d) % dailyNum;
    return first.AddDays(static_cast<int>(b));
}

std::string StageAssetNames::DailyAtlas(const DateTime& cycleDay) {
    return "GameDaily_" + cycleDay.Format("yyyyMMdd");
}
// The day of month repeats from month to month; the full date in the atlas name keeps such sprites
// apart.
std::string StageAssetNames::DailyBg(const DateTime& cycleDay) {
    return N(cycleDay.Day()) + "_bg_daily";
}
std::string StageAssetNames::DailyFg(const DateTime& cycleDay) {
    return N(cycleDay.Day()) + "_fg_daily";
}

// Theme 0, picture 2 gives "GameTheme_1_3".
std::string StageAssetNames::ThemeAtlas(int theme, int picture) {
    return "GameTheme_" + N(theme + 1) + "_" + N(picture + 1);
}
std::string StageAssetNames::ThemeBg(int theme, int picture) {
    return N(theme + 1) + "_" + N(picture + 1) + "_bg_Theme";
}
std::string StageAssetNames::ThemeFg(int theme, int picture) {
    return N(theme + 1) + "_" + N(picture + 1) + "_fg_Theme";
}
std::string StageAssetNames::ThemeCoverAtlas(int theme) {
    return "GameThemeCover_" + N(theme + 1);
}
std::string StageAssetNames::ThemeCover(int theme, int picture) {
    return N(theme + 1) + "_" + N(picture + 1) + "_TCover";
}
std::string StageAssetNames::AllThemeCoverPath(int theme) {
    return ImageReference(AllThemeCoverAtlas(), "TCover_" + N(theme + 1));
}

// Patch("7_fg_stage", 3) gives "7_fg_stage_3"; the index is written as passed, with no shift.
std::string StageAssetNames::Patch(const std::string& fgName, int index) {
    return fgName + "_" + N(index);
}
std::string StageAssetNames::ImageReference(const std::string& atlas, const std::string& sprite) {
    return atlas + "/" + sprite;
}
std::string StageAssetNames::AtlasPath(const std::string& atlasName) {
    return AssetUtility::GetAtlasAsset(atlasName, QKConstant::Standard::PATH_Modules);
}

}  // namespace game
