#pragma once
// The app's two clocks: a real-time clock and a game clock that runs at the time scale
// (0 freezes gameplay, tweens and timers on the game clock; real-time ones go on). The app
// advances them once per frame, by wall time when running, by the given step in tests.

#include <cstdint>

#include "engine/FrameTime.h"

namespace engine {

class Time {
public:
    // The running app's clocks (tests create an app first).
    static Time& Current();

    const FrameTime& Frame() const { return m_Frame; }
    float DeltaTime() const { return m_Frame.deltaTime; }
    float UnscaledDeltaTime() const { return m_Frame.unscaledDeltaTime; }
    double TimeSinceStart() const { return m_Frame.time; }
    double UnscaledTime() const { return m_Frame.unscaledTime; }
    std::uint64_t FrameCount() const { return m_Frame.frameCount; }

    float TimeScale() const { return m_TimeScale; }
    // Negative scales are treated as 0.
    void SetTimeScale(float scale);
    // A long stall (a breakpoint, the window dragged) counts as at most this much game
    // time, so gameplay does not jump; the real clock still sees the whole gap.
    float MaximumDeltaTime() const { return m_MaxDelta; }
    void SetMaximumDeltaTime(float seconds);

    // Starts a new frame that lasted `unscaledSeconds` of real time. Stepped (virtual)
    // frames pass `clampGameStep` false: a test that steps 11 seconds means 11 seconds.
    void Advance(double unscaledSeconds, bool clampGameStep = true);
    void Reset();

private:
    FrameTime m_Frame;
    float m_TimeScale = 1.0f;
    float m_MaxDelta = 1.0f / 3.0f;
};

}  // namespace engine
