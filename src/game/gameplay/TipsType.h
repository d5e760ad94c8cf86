#pragma once
// The hint marker shown on the play screen: none, a pulsing marker with a tapping finger,
// or a finger that shows the pinch gesture.

#include <cstdint>

namespace game {

enum class TipsType : std::int32_t {
    None = 0,
    Click = 1,
    Zoom = 2,
};

}  // namespace game
