/*
 * Builds the lookup names of atlases and sprites from stage numbers, dates and theme indices by
 * plain string joining, with no range checks. A sprite name is only found if the packing and
 * reading sides format it identically, so a change here must reach both. AssetPath turns a
 * finished atlas name into its path.
 */
#include "picgen/AtlasNames.h"

#include <cstdio>

namespace picgen {

namespace {
std::string N(int v) {
    return std::to_string(v);
}
}  // namespace

std::string AtlasNames::StageAtlas(int stage) {
    return "GameStage_" + N(stage);
}
std::string AtlasNames::StageBg(int stage) {
    return N(stage) + "_bg_stage";
}
std::string AtlasNames::StageFg(int stage, int patch) {
    return N(stage) + "_fg_stage_" + N(patch);
}
// Rounds up so that nine stages share an atlas: stages 1 to 9 give 1, stage 10 gives (10 + 8) / 9
// = 2.
std::string AtlasNames::StageSmallAtlas(int stage) {
    return "GameStageS_" + N((stage + 8) / 9);
}
std::string AtlasNames::StageSmall(int stage) {
    return N(stage) + "_stage_s";
}

std::string AtlasNames::DailyAtlas(int year, int month, int day) {
    char text[32];
    std::snprintf(text, sizeof text, "GameDaily_%04d%02d%02d", year, month, day);
    return text;
}
std::string AtlasNames::DailyBg(int day) {
    return N(day) + "_bg_daily";
}
std::string AtlasNames::DailyFg(int day, int patch) {
    return N(day) + "_fg_daily_" + N(patch);
}

std::string AtlasNames::ThemeAtlas(int theme, int picture) {
    return "GameTheme_" + N(theme + 1) + "_" + N(picture + 1);
}
std::string AtlasNames::ThemeBg(int theme, int picture) {
    return N(theme + 1) + "_" + N(picture + 1) + "_bg_Theme";
}
// Theme and picture are shifted to 1-based, but the patch number is written exactly as passed.
std::string AtlasNames::ThemeFg(int theme, int picture, int patch) {
    return N(theme + 1) + "_" + N(picture + 1) + "_fg_Theme_" + N(patch);
}
std::string AtlasNames::ThemeCoverAtlas(int theme) {
    return "GameThemeCover_" + N(theme + 1);
}
std::string AtlasNames::ThemeCover(int theme, int picture) {
    return N(theme + 1) + "_" + N(picture + 1) + "_TCover";
}
std::string AtlasNames::AllThemeCoverAtlas() {
    return "GameThemeCover_Theme";
}
std::string AtlasNames::AllThemeCover(int theme) {
    return "TCover_" + N(theme + 1);
}

std::string AtlasNames::AssetPath(const std::string& atlasName) {
    // "GameStage_12" gives the folder "GameStage"; a name with no bar, or one starting with it, is
    // its own folder.
    size_t bar = atlasName.find('_');
    std::string folder =
        (bar == std::string::npos || bar == 0) ? atlasName : atlasName.substr(0, bar);
    return "Assets/GameMain/QKResources/Modules/" + folder + "/Atlas/" + atlasName + ".atlas";
}

}  // namespace picgen
