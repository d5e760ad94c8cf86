#pragma once
// Owns and fires the application's timers: one-shot and repeating, on the game clock or
// the real clock, optionally owned (cancelled once the owner is gone).
//
// Timing rule: a timer keeps the exact time of its next firing. On each update the clock
// step is added and the timer fires once for every firing time reached (a tolerance of
// 1e-6 s absorbs float rounding of frame steps), so a 10 s timer stepped in 1/60 s frames
// fires on the 600th frame, a repeating timer never drifts, and one large step fires every
// firing it covers, in order. To survive a stalled clock, at most kMaxCatchUp firings of one
// timer run in one update; the rest are dropped and the timer keeps its phase.
// Timers created during an update start counting on the next update.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/FrameTime.h"
#include "engine/TimerHandle.h"

namespace engine {

class Node;
class TimerOwner;

class TimerManager {
public:
    static constexpr int kForever = -1;
    static constexpr int kMaxCatchUp = 1000;

    // Which clock a timer follows.
    enum class Clock : std::uint8_t { Game, Real };

    // Who owns a timer: a grouping key for CancelAll and an optional check that answers
    // false once the owner is gone.
    struct Owner {
        const void* key;  // null when the timer has no owner
        std::function<bool()> alive;
    };

    TimerManager();
    ~TimerManager();
    TimerManager(const TimerManager&) = delete;
    TimerManager& operator=(const TimerManager&) = delete;

    // Runs `fn` once after `seconds`.
    TimerHandle Once(double seconds, std::function<void()> fn, Clock clock = Clock::Game,
                     Owner owner = {});
    // Runs `fn` every `interval` seconds, `count` times (kForever: until cancelled).
    TimerHandle Repeat(double interval, std::function<void()> fn, int count = kForever,
                       Clock clock = Clock::Game, Owner owner = {});

    // Owner built from a TimerOwner token.
    static Owner OwnedBy(const TimerOwner& owner);
    // Owner that is gone once the node is destroyed; the node is the key for CancelAll.
    static Owner OwnedBy(Node& node);

    // Cancels every timer of this owner key; returns how many.
    int CancelAll(const void* ownerKey);
    // Cancels every timer.
    int CancelAll();
    int ActiveCount() const;
    // Real seconds until the next timer fires, given the game clock's time scale (game
    // timers never fire while it is 0); infinity when nothing is scheduled. A waiting frame
    // loop wakes up for it.
    double NextDueIn(double timeScale) const;

    void Update(const FrameTime& frame);

    // The manager a handle points to; null when it no longer exists.
    static TimerManager* FromId(std::uint32_t id);

private:
    friend class TimerHandle;
    struct Entry;

    TimerHandle Add(double interval, std::function<void()> fn, int count, Clock clock, Owner owner);
    Entry* Resolve(std::uint32_t slot, std::uint32_t generation);
    const Entry* Resolve(std::uint32_t slot, std::uint32_t generation) const;
    void Release(std::uint32_t slot);
    void Step(std::uint32_t slot, const FrameTime& frame);

    std::uint32_t m_Id = 0;
    std::vector<std::unique_ptr<Entry>> m_Entries;
    std::vector<std::uint32_t> m_Free;
    std::vector<std::uint32_t> m_Running;
    std::vector<std::uint32_t> m_Pending;
    std::vector<std::uint32_t> m_Scratch;
    bool m_Updating = false;
};

}  // namespace engine
