#pragma once
#include <string>

namespace picgen {

// The names the game looks pictures up by: atlases (which are also the names of their
// download groups), the sprites inside them, and the asset path of an atlas.
class AtlasNames {
public:
    static std::string StageAtlas(int stage);
    static std::string StageBg(int stage);
    static std::string StageFg(int stage, int patch);
    static std::string StageSmallAtlas(int stage);  // nine stages per atlas
    static std::string StageSmall(int stage);

    // `day` is the cycle day; the sprites carry its day of month.
    static std::string DailyAtlas(int year, int month, int day);
    static std::string DailyBg(int day);
    static std::string DailyFg(int day, int patch);

    // Theme and picture indices are 0-based here and written 1-based in names.
    static std::string ThemeAtlas(int theme, int picture);
    static std::string ThemeBg(int theme, int picture);
    static std::string ThemeFg(int theme, int picture, int patch);
    static std::string ThemeCoverAtlas(int theme);
    static std::string ThemeCover(int theme, int picture);
    static std::string AllThemeCoverAtlas();
    static std::string AllThemeCover(int theme);

    // "Assets/GameMain/QKResources/Modules/{folder}/Atlas/{name}.atlas", the folder being
    // the part of the name before its first "_".
    static std::string AssetPath(const std::string& atlasName);
};

}  // namespace picgen
