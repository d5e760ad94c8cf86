#pragma once
// The pooled record behind a Tween handle. Internal to the tween code: game code only
// sees handles.

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "engine/Math.h"
#include "engine/Tween.h"
#include "engine/TweenEase.h"

namespace engine {

struct TweenState {
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

    enum class Kind : std::uint8_t { Property, Call, Sequence };
    enum class ValueKind : std::uint8_t { Float, Vec2, Color };

    // One entry of a sequence's timeline: a child tween or a callback.
    struct Item {
        double start = 0.0;
        std::uint32_t child = kNone;
        std::function<void()> callback;
    };

    using Values = std::array<float, 4>;

    // Identity and bookkeeping.
    std::uint32_t generation = 1;
    bool alive = false;
    bool running = false;  // in the manager's list of free-running tweens
    std::uint32_t parent = kNone;

    // Settings.
    Kind kind = Kind::Property;
    ValueKind valueKind = ValueKind::Float;
    Ease ease = Ease::OutQuad;
    double duration = 0.0;
    double delay = 0.0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    bool hasFrom = false;
    bool unscaled = false;
    bool paused = false;
    float timeScale = 1.0f;
    const void* target = nullptr;
    std::function<bool()> linkAlive;
    std::function<bool()> linkShown;

    // Values: `to` as given; `start` and `change` fixed when the tween starts.
    Values from{};
    Values to{};
    Values start{};
    Values change{};
    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    std::function<Vec2()> getVec2;
    std::function<void(Vec2)> setVec2;
    std::function<Color()> getColor;
    std::function<void(Color)> setColor;

    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onStepComplete;
    std::function<void()> onComplete;
    std::function<void()> onKill;

    // Playhead.
    double delayElapsed = 0.0;
    double position = 0.0;
    bool started = false;
    bool completed = false;
    bool everMoved = false;
    int completedLoops = 0;

    // Sequence timeline, ordered by start time (insertion order among equals).
    std::vector<Item> items;
    double timelineEnd = 0.0;
    double lastStart = 0.0;

    // Seconds of one loop.
    double LoopDuration() const { return duration; }
    // Seconds of the whole timeline, loops included; infinite for endless free tweens.
    double Total() const {
        if (loops < 0) {
            return parent == kNone && duration > 0.0 ? std::numeric_limits<double>::infinity()
                                                     : duration;
        }
        return duration * static_cast<double>(loops);
    }
    bool LinkDead() const { return linkAlive && !linkAlive(); }
    bool Shown() const { return !linkShown || linkShown(); }
};

}  // namespace engine
