#pragma once
// The names pictures are found by: the atlas of each numbered stage, calendar day and album
// picture (which is also the name of its download group), the sprites inside it, and the
// asset path of an atlas under the "Modules" root. The content tools write their atlases
// by the same rules; a test holds the two to each other.

#include <string>

#include "game/util/DateTime.h"

namespace game {

class StageAssetNames {
public:
    // Numbers are written without leading zeros.
    static std::string StageAtlas(int stage);
    static std::string StageBg(int stage);
    // The patch name format of a stage; a patch is Patch(StageFg(n), index).
    static std::string StageFg(int stage);
    // Nine stages share one list-picture atlas: 1-9 in 1, 10-18 in 2, …
    static std::string StageSmallAtlas(int stage);
    static std::string StageSmall(int stage);

    // The day of the daily cycle of `dailyNum` days from `start` that `date` shows: dates
    // inside the cycle show themselves, dates before or after it fold back into it.
    static DateTime DailyCycleDay(const DateTime& date, const DateTime& start, int dailyNum);
    // `cycleDay` is a day of the cycle; the sprites carry its day of month.
    static std::string DailyAtlas(const DateTime& cycleDay);
    static std::string DailyBg(const DateTime& cycleDay);
    static std::string DailyFg(const DateTime& cycleDay);

    // Album and picture indices are 0-based here and written 1-based in names.
    static std::string ThemeAtlas(int theme, int picture);
    static std::string ThemeBg(int theme, int picture);
    static std::string ThemeFg(int theme, int picture);
    static std::string ThemeCoverAtlas(int theme);
    static std::string ThemeCover(int theme, int picture);
    static std::string AllThemeCoverAtlas() { return "GameThemeCover_Theme"; }
    // The image reference of an album's cover in the shared cover atlas.
    static std::string AllThemeCoverPath(int theme);

    // The sprite name of patch `index` (1-based) of a patch name format.
    static std::string Patch(const std::string& fgName, int index);
    // "atlas/sprite", the image reference a UI image loads a sprite of an atlas by.
    static std::string ImageReference(const std::string& atlas, const std::string& sprite);
    // The asset path of a picture atlas under the "Modules" root.
    static std::string AtlasPath(const std::string& atlasName);
};

}  // namespace game
