#pragma once
// Milliseconds since the Unix epoch (UTC) from one overridable source: the system clock
// normally; tests pin it to a fixed instant, shift it by an offset, or let it follow the
// app's virtual clock. The game clock and every time stamp read it.

#include <cstdint>
#include <functional>

namespace engine {

class WallClock {
public:
    // Now, in milliseconds since 1970-01-01T00:00:00Z.
    static std::int64_t NowMs();
    // The system clock, ignoring every override.
    static std::int64_t SystemNowMs();

    // Pins the clock to `epochMs`; Advance moves it on.
    static void SetFixed(std::int64_t epochMs);
    // Adds `offsetMs` to the system clock.
    static void SetOffset(std::int64_t offsetMs);
    // Any source (returns epoch milliseconds).
    static void SetSource(std::function<std::int64_t()> source);
    // Moves a pinned clock forward (no effect on the system clock or a custom source).
    static void Advance(std::int64_t ms);
    // Back to the system clock.
    static void Reset();
    static bool IsOverridden();
};

}  // namespace engine
