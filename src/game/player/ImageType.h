#pragma once
// Whether a picture named by LevelData is a numbered stage or a theme picture.

#include <cstdint>

namespace game {

enum class ImageType : std::int32_t {
    Stage = 0,
    Theme = 1,
};

}  // namespace game
