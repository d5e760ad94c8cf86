/*
 * Keeps one process-wide clock state behind a mutex and answers every time query from it. The
 * setters choose a mode and store its value or callable, and NowMs turns the current mode into
 * epoch milliseconds. Each public call except SystemNowMs takes the lock, so a mode and its value
 * are seen as a pair.
 */
#include "engine/WallClock.h"

#include <chrono>
#include <mutex>

namespace engine {
namespace {

// The override is read from worker threads too (time stamps in logs), so it is guarded.
struct ClockState {
    std::mutex mutex;
    enum class Mode { System, Fixed, Offset, Custom } mode = Mode::System;
    std::int64_t value = 0;
    std::function<std::int64_t()> source;
};

// Built on first use, so a clock call made during another file's static initialisation still finds
// a constructed mutex.
ClockState& State() {
    static ClockState state;
    return state;
}

}  // namespace

std::int64_t WallClock::SystemNowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t WallClock::NowMs() {
    ClockState& s = State();
    std::function<std::int64_t()> source;
    {
        std::lock_guard lock(s.mutex);
        switch (s.mode) {
            case ClockState::Mode::System:
                return SystemNowMs();
            case ClockState::Mode::Fixed:
                return s.value;
            case ClockState::Mode::Offset:
                return SystemNowMs() + s.value;
            case ClockState::Mode::Custom:
                // Copying the callable keeps it alive if another thread calls Reset or SetSource
                // before it runs.
                source = s.source;
                break;
        }
    }
    // The custom source runs outside the lock: it may read other clocks.
    return source ? source() : SystemNowMs();
}

void WallClock::SetFixed(std::int64_t epochMs) {
    std::lock_guard lock(State().mutex);
    State().mode = ClockState::Mode::Fixed;
    State().value = epochMs;
}

void WallClock::SetOffset(std::int64_t offsetMs) {
    std::lock_guard lock(State().mutex);
    State().mode = ClockState::Mode::Offset;
    State().value = offsetMs;
}

void WallClock::SetSource(std::function<std::int64_t()> source) {
    std::lock_guard lock(State().mutex);
    // An empty function counts as no override: NowMs follows the system clock again and
    // IsOverridden turns false.
    if (!source) {
        State().mode = ClockState::Mode::System;
        return;
    }
    State().mode = ClockState::Mode::Custom;
    State().source = std::move(source);
}

void WallClock::Advance(std::int64_t ms) {
    std::lock_guard lock(State().mutex);
    // SetFixed(1000) then Advance(250) makes NowMs return 1250. In Offset mode `value` is a shift,
    // so it is left alone.
    if (State().mode == ClockState::Mode::Fixed) State().value += ms;
}

void WallClock::Reset() {
    std::lock_guard lock(State().mutex);
    State().mode = ClockState::Mode::System;
    State().source = nullptr;
}

bool WallClock::IsOverridden() {
    std::lock_guard lock(State().mutex);
    return State().mode != ClockState::Mode::System;
}

}  // namespace engine
