#pragma once
// The times of one frame, handed to everything that is updated per frame.

#include <cstdint>

namespace engine {

struct FrameTime {
    float deltaTime = 0.0f;          // game clock step, scaled by the time scale
    float unscaledDeltaTime = 0.0f;  // real-time step
    double time = 0.0;               // game clock since start
    double unscaledTime = 0.0;       // real time since start
    std::uint64_t frameCount = 0;
};

}  // namespace engine
