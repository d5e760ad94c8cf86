#pragma once
// Owns and updates every tween of the application. Tween objects are pooled: creating a
// tween reuses a free slot, an idle update allocates nothing. Tweens created while the
// manager is updating start on the next update; tweens may be killed from any callback.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/FrameTime.h"
#include "engine/Math.h"
#include "engine/Tween.h"
#include "engine/TweenSequence.h"

namespace engine {

struct TweenState;

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Property tweens from the current value (read through the getter when the tween
    // starts) to `to` over `duration` seconds.
    Tween To(std::function<float()> getter, std::function<void(float)> setter, float to,
             float duration);
    Tween To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to,
             float duration);
    Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color to,
             float duration);
    // Calls `onValue` with a value going from `from` to `to`.
    Tween Value(float from, float to, float duration, std::function<void(float)> onValue);
    // Calls `fn` once `seconds` have passed (on the game clock unless SetUpdate(true)).
    Tween DelayedCall(float seconds, std::function<void()> fn);
    // An empty sequence, filled through its handle before the next update.
    TweenSequence CreateSequence();

    // Kills every free-running tween with this target (SetTarget / SetLink); returns how
    // many. Tweens inside a sequence go with their sequence.
    int KillAll(const void* target, bool complete = false);
    // Kills every tween.
    int KillAll(bool complete = false);
    int PauseAll(const void* target);
    int PlayAll(const void* target);
    // Number of free-running tweens (not counting those inside sequences).
    int ActiveCount() const;
    // Of those, the ones that can change what is on screen: playing, and not linked to a
    // hidden node. A window draws every frame while there are any.
    int ShownCount() const;
    // Number of free-running tweens with this target (those KillAll(target) would kill).
    int CountWithTarget(const void* target) const;

    // Advances every tween by the frame's game or real step.
    void Update(const FrameTime& frame);

    // The manager a handle points to; null when it no longer exists.
    static TweenManager* FromId(std::uint32_t id);

private:
    friend class Tween;
    friend class TweenSequence;
    class Busy;

    TweenState* Resolve(std::uint32_t slot, std::uint32_t generation) const;
    std::uint32_t Allocate();
    Tween Handle(std::uint32_t slot) const;
    void Activate(std::uint32_t slot);
    void Release(std::uint32_t slot);
    void FlushDead();
    void KillSlot(std::uint32_t slot, bool complete);
    void CompleteSlot(std::uint32_t slot);
    void RestartSlot(std::uint32_t slot);
    void Advance(std::uint32_t slot, const FrameTime& frame);
    bool Adopt(std::uint32_t sequence, std::uint32_t child);
    void AddItem(std::uint32_t sequence, double at, std::uint32_t child,
                 std::function<void()> callback);

    // Moves a tween's playhead to `position` on its timeline (loops included), starting
    // it first if needed, and runs its callbacks.
    void MoveNode(std::uint32_t slot, double position);
    void MoveSequence(std::uint32_t slot, double from, double to);
    // Moves within one loop of a sequence from local time a to b (either direction).
    void MoveLocal(std::uint32_t slot, double a, double b, bool inclusiveStart);
    void Rewind(std::uint32_t slot, bool toEnd);
    void Apply(TweenState& s, double position);
    void StartIfNeeded(TweenState& s);

    std::uint32_t m_Id = 0;
    std::vector<std::unique_ptr<TweenState>> m_States;
    std::vector<std::uint32_t> m_Free;
    std::vector<std::uint32_t> m_Running;
    std::vector<std::uint32_t> m_Pending;
    std::vector<std::uint32_t> m_Dead;
    std::vector<std::uint32_t> m_Scratch;
    bool m_Updating = false;
    int m_Busy = 0;
    int m_Silent = 0;
};

}  // namespace engine
