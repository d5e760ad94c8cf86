#pragma once
// The verdict on the stage in play after a judged tap.

#include <cstdint>

namespace game {

enum class GameState : std::int32_t {
    Success = 0,
    Continue = 1,
    Fail = 2,
};

}  // namespace game
