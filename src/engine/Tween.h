#pragma once
// A handle to one tween (a property animation, a delayed call or a sequence) living in a
// TweenManager. Handles are small values: copying one does not copy the tween, a default
// handle is null, and every call on a handle whose tween has finished or been killed is a
// harmless no-op, so a form may keep a handle for as long as it likes.

#include <cstdint>
#include <functional>

#include "engine/Math.h"
#include "engine/TweenEase.h"

namespace engine {

class TweenManager;
struct TweenState;

// How a looping tween starts its next loop.
enum class LoopType : std::uint8_t {
    Restart,      // jump back to the start value
    Yoyo,         // play backwards, then forwards again
    Incremental,  // continue from the end value by the same change
};

class Tween {
public:
    // Loop count meaning "for ever".
    static constexpr int kInfinite = -1;

    Tween() = default;

    // True while the tween exists (created and neither completed nor killed).
    bool IsActive() const;
    // True while active, not paused and not waiting inside a sequence.
    bool IsPlaying() const;
    bool IsComplete() const;
    explicit operator bool() const { return IsActive(); }

    // Settings; each returns the handle so settings chain. Settings made after the tween
    // has started only affect what has not happened yet.
    // The default ease is OutQuad.
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // count = 1 plays once; kInfinite loops for ever (inside a sequence, once).
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // The end value is start + the given value instead of the given value itself.
    Tween& SetRelative(bool relative = true);
    // Explicit start values; without one the start is read through the getter when the
    // tween starts (after its delay, or when a sequence reaches it).
    Tween& SetFrom(float from);
    Tween& SetFrom(Vec2 from);
    Tween& SetFrom(Color from);
    // true: runs on the real clock, unaffected by the game's time scale.
    Tween& SetUpdate(bool unscaled);
    // This tween's own speed factor (1 = normal).
    Tween& SetTimeScale(float scale);
    // Groups the tween under a key for TweenManager::KillAll(target).
    Tween& SetTarget(const void* target);
    // Binds the tween's life to something else's: the tween is killed (without
    // completing) on the first update where `alive` answers false. Also sets the target.
    Tween& SetLink(const void* target, std::function<bool()> alive);
    // While `shown` answers false the tween changes nothing on screen (its node is hidden),
    // so it does not keep a window drawing; it still runs.
    Tween& SetShownWhile(std::function<bool()> shown);
    // A tween created paused waits for Play().
    Tween& SetAutoPlay(bool autoPlay);

    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    // After each finished loop (also the last one).
    Tween& OnStepComplete(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    // When the tween goes away for any reason (completed or killed).
    Tween& OnKill(std::function<void()> fn);

    void Pause();
    void Play();
    // Back to the very start (delay included) and playing.
    void Restart();
    // Jumps to the end value and completes (an infinite loop ends at its current loop's end).
    void Complete();
    // Removes the tween; with complete = true it first jumps to its end and completes.
    void Kill(bool complete = false);

    // Seconds of one loop (for a sequence: of its timeline); 0 for a null handle.
    float Duration() const;
    // Seconds played since the start, loops included, delay excluded.
    float Elapsed() const;
    // Completed loops so far.
    int CompletedLoops() const;

    bool operator==(const Tween&) const = default;

protected:
    friend class TweenManager;
    friend class TweenSequence;
    // The record behind the handle; null once the tween is gone.
    TweenState* State() const;
    TweenManager* Manager() const;
    Tween(std::uint32_t managerId, std::uint32_t slot, std::uint32_t generation)
        : m_ManagerId(managerId), m_Slot(slot), m_Generation(generation) {}

    std::uint32_t m_ManagerId = 0;
    std::uint32_t m_Slot = 0;
    std::uint32_t m_Generation = 0;
};

}  // namespace engine
