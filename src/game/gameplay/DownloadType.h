#pragma once
// What kind of picture a download fetches; the download form words its texts by it.

#include <cstdint>

namespace game {

enum class DownloadType : std::int32_t {
    MainGameStage = 0,
    DailyStage = 1,
    ThemeStage = 2,
    ThemeAtlas = 3,
};

}  // namespace game
