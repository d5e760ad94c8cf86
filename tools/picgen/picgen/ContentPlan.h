#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "picgen/ContentConfig.h"
#include "picgen/SceneKind.h"

namespace picgen {

// The whole picture set the game needs, worked out from the tables: one job per picture
// (numbered stages, the daily cycle, every theme picture), each with its names, scene
// kind, seed and difference count.
struct ContentPlan {
    struct Picture {
        std::string kind;  // "stage", "daily" or "theme"
        std::string atlas;
        std::string bgName;
        std::vector<std::string> fgNames;  // one per difference, in patch order
        SceneKind scene = SceneKind::Landscape;
        uint64_t seed = 0;
        int id = 0;       // stage number, yyyymmdd of the cycle day, or theme index
        int picture = 0;  // picture index inside a theme
    };

    std::vector<Picture> pictures;
    int stageNum = 0;
    int minPatch = 123;
    std::vector<int> themeImageCounts;

    static ContentPlan Make(const ContentConfig& config, uint64_t seed);
    // The scene kinds a theme's pictures take, from its name key ("Theme_Seaside" ...).
    static std::vector<SceneKind> ThemeScenes(const std::string& themeName, int themeIndex);
};

}  // namespace picgen
