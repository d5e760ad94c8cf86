#pragma once
// The easing curves a tween can follow, and their evaluation: each maps normalised time
// 0..1 to progress, starting at 0 and ending at 1 (back and elastic overshoot between).

#include <cstdint>
#include <string_view>

namespace engine {

enum class Ease : std::uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Progress at normalised time t (clamped to 0..1); exactly 0 at t = 0 and 1 at t = 1.
float EaseValue(Ease ease, float t);

// The ease's name as written in templates ("OutBack", "InOutQuad", "Linear").
const char* ToString(Ease ease);
// Reads a name written by ToString (case-insensitive); false when the name is unknown.
bool ParseEase(std::string_view name, Ease& out);

}  // namespace engine
