#pragma once
// What kind of picture the stage in play is: a numbered stage, the picture of one calendar
// day, or one picture of a theme album.

#include <cstdint>

namespace game {

enum class GameMode : std::int32_t {
    SpotDifference = 0,
    SpotDifferenceDaily = 1,
    SDTheme = 2,
};

}  // namespace game
