/*
 * Turns each frame's real duration into steps of a real clock and a scaled game clock, both kept
 * in one FrameTime that Reset clears without touching the scale or the step limit.
 */
#include "engine/Time.h"

#include <algorithm>
#include <cassert>

#include "engine/App.h"

namespace engine {

Time& Time::Current() {
    App* app = App::Current();
    assert(app && "Time::Current() needs a running App");
    return app->Time();
}

void Time::SetTimeScale(float scale) {
    m_TimeScale = std::max(0.0f, scale);
}

void Time::SetMaximumDeltaTime(float seconds) {
    m_MaxDelta = std::max(0.001f, seconds);
}

void Time::Advance(double unscaledSeconds, bool clampGameStep) {
    const double real = std::max(0.0, unscaledSeconds);
    // The limit applies before the scale: a 2 s stall with a 0.25 s limit at scale 2 moves the
    // game clock 0.5 s.
    const float gameStep = (clampGameStep ? std::min(static_cast<float>(real), m_MaxDelta)
                                          : static_cast<float>(real)) *
                           m_TimeScale;
    m_Frame.unscaledDeltaTime = static_cast<float>(real);
    m_Frame.unscaledTime += real;
    m_Frame.deltaTime = gameStep;
    m_Frame.time += gameStep;
    ++m_Frame.frameCount;
}

void Time::Reset() {
    m_Frame = FrameTime{};
}

}  // namespace engine
