#pragma once
// What the tutorial overlay needs when it opens: where the first difference lies in each
// picture (world positions) and what to call when the player presses it.

#include <functional>

#include "game/gameplay/Vector3.h"

namespace game {

struct GuideData {
    Vector3 Guide1Pos;
    Vector3 Guide2Pos;
    std::function<void(const Vector3&)> Guide1Click;
    std::function<void(const Vector3&)> Guide2Click;
};

}  // namespace game
