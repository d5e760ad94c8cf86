#pragma once
// The six styles a theme album can carry; the style filter of the theme page selects by them.

#include <cstdint>

namespace game {

enum class ThemeStyle : std::int32_t {
    Style1 = 0,
    Style2 = 1,
    Style3 = 2,
    Style4 = 3,
    Style5 = 4,
    Style6 = 5,
};

}  // namespace game
