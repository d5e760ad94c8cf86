#pragma once
// The tabs of the theme page: every album, the locked ones, the favourites.

#include <cstdint>

namespace game {

enum class ThemeTag : std::int32_t {
    All = 0,
    Locked = 1,
    Favorite = 2,
};

}  // namespace game
