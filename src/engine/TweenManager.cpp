/*
 * Runs the pooled records behind Tween handles. Factories allocate a slot and activate it; Update
 * steps the running slots through Advance, which deals with pause, link and delay and then calls
 * MoveNode. MoveNode applies a property value or moves a sequence's playhead, which calls MoveNode
 * again for the children, and then raises callbacks. Callbacks may create, kill or restart tweens,
 * so operations that run them hold a Busy guard: a killed record goes dead at once but is recycled
 * by FlushDead only after the outermost guard ends.
 */
#include "engine/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/Log.h"
#include "engine/TweenState.h"

namespace engine {

namespace {

// Frame steps are floats: 600 steps of 1/60 s may land a hair short of 10 s. Times this
// close count as reached.
constexpr double kEps = 1e-6;

std::vector<TweenManager*>& Registry() {
    // Entry 0 is a permanent null, so a default handle, whose manager id is 0, finds no manager.
    static std::vector<TweenManager*> managers(1, nullptr);
    return managers;
}

void Invoke(const std::function<void()>& fn) {
    if (fn) fn();
}

}  // namespace

// Marks the manager busy while callbacks may run: records killed meanwhile keep their
// callbacks until the outermost operation ends, so a callback can kill its own tween.
class TweenManager::Busy {
public:
    explicit Busy(TweenManager& m) : m_Manager(m) { ++m_Manager.m_Busy; }
    ~Busy() {
        if (--m_Manager.m_Busy == 0) m_Manager.FlushDead();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    TweenManager& m_Manager;
};

TweenManager::TweenManager() {
    auto& registry = Registry();
    m_Id = static_cast<std::uint32_t>(registry.size());
    registry.push_back(this);
}

TweenManager::~TweenManager() {
    // The entry is cleared but not removed: ids are indexes and are not reused, so old handles
    // find null rather than another manager.
    Registry()[m_Id] = nullptr;
}

TweenManager* TweenManager::FromId(std::uint32_t id) {
    const auto& registry = Registry();
    return id < registry.size() ? registry[id] : nullptr;
}

TweenState* TweenManager::Resolve(std::uint32_t slot, std::uint32_t generation) const {
    if (slot >= m_States.size()) return nullptr;
    TweenState* s = m_States[slot].get();
    // The generation tells a reused slot from the tween an old handle was made for.
    return s->alive && s->generation == generation ? s : nullptr;
}

std::uint32_t TweenManager::Allocate() {
    std::uint32_t slot;
    if (!m_Free.empty()) {
        slot = m_Free.back();
        m_Free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(m_States.size());
        // Records live on the heap, so a TweenState reference held across a callback stays valid
        // when new tweens make this vector grow.
        m_States.push_back(std::make_unique<TweenState>());
    }
    TweenState& s = *m_States[slot];
    // Keep the timeline's storage: pooled sequences reuse it.
    const std::uint32_t generation = s.generation;
    auto items = std::move(s.items);
    items.clear();
    s = TweenState{};
    // Resetting the generation with the rest would let handles to the slot's earlier tweens match
    // again.
    s.generation = generation;
    s.items = std::move(items);
    s.alive = true;
    return slot;
}

Tween TweenManager::Handle(std::uint32_t slot) const {
    return Tween(m_Id, slot, m_States[slot]->generation);
}

void TweenManager::Activate(std::uint32_t slot) {
    m_States[slot]->running = true;
    // Tweens made during an update wait for the next one.
    (m_Updating ? m_Pending : m_Running).push_back(slot);
}

Tween TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float to,
                       float duration) {
    const std::uint32_t slot = Allocate();
    TweenState& s = *m_States[slot];
    s.valueKind = TweenState::ValueKind::Float;
    s.getFloat = std::move(getter);
    s.setFloat = std::move(setter);
    s.to = {to, 0, 0, 0};
    s.duration = std::max(0.0f, duration);
    Activate(slot);
    return Handle(slot);
}

Tween TweenManager::To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to,
                       float duration) {
    const std::uint32_t slot = Allocate();
    TweenState& s = *m_States[slot];
    s.valueKind = TweenState::ValueKind::Vec2;
    s.getVec2 = std::move(getter);
    s.setVec2 = std::move(setter);
    s.to = {to.x, to.y, 0, 0};
    s.duration = std::max(0.0f, duration);
    Activate(slot);
    return Handle(slot);
}

Tween TweenManager::To(std::function<Color()> getter, std::function<void(Color)> setter, Color to,
                       float duration) {
    const std::uint32_t slot = Allocate();
    TweenState& s = *m_States[slot];
    s.valueKind = TweenState::ValueKind::Color;
    s.getColor = std::move(getter);
    s.setColor = std::move(setter);
    s.to = {to.r, to.g, to.b, to.a};
    s.duration = std::max(0.0f, duration);
    Activate(slot);
    return Handle(slot);
}

Tween TweenManager::Value(float from, float to, float duration,
                          std::function<void(float)> onValue) {
    // The getter can stay empty because the explicit start value is used in its place.
    Tween t = To(std::function<float()>{}, std::move(onValue), to, duration);
    t.SetFrom(from);
    return t;
}

// The function is stored as onComplete, so setting OnComplete on the returned handle replaces it,
// and killing the tween without completing drops the call.
Tween TweenManager::DelayedCall(float seconds, std::function<void()> fn) {
    const std::uint32_t slot = Allocate();
    TweenState& s = *m_States[slot];
    s.kind = TweenState::Kind::Call;
    s.delay = std::max(0.0f, seconds);
    s.onComplete = std::move(fn);
    Activate(slot);
    return Handle(slot);
}

TweenSequence TweenManager::CreateSequence() {
    const std::uint32_t slot = Allocate();
    m_States[slot]->kind = TweenState::Kind::Sequence;
    Activate(slot);
    return TweenSequence(m_Id, slot, m_States[slot]->generation);
}

// Raising the generation makes every existing handle null at once, while callbacks and items stay
// in the record until FlushDead. The alive check keeps a slot from entering m_Dead, and later
// m_Free, twice.
void TweenManager::Release(std::uint32_t slot) {
    TweenState& s = *m_States[slot];
    if (!s.alive) return;
    s.alive = false;
    ++s.generation;
    m_Dead.push_back(slot);
    for (const auto& item : s.items) {
        if (item.child != TweenState::kNone) Release(item.child);
    }
}

void TweenManager::FlushDead() {
    // During an update or a guarded operation, code further up the stack may still hold references
    // to these records or be running their callbacks.
    if (m_Busy > 0 || m_Updating || m_Dead.empty()) return;
    bool anyRunning = false;
    for (std::uint32_t slot : m_Dead) {
        TweenState& s = *m_States[slot];
        anyRunning = anyRunning || s.running;
        if (s.running) std::erase(m_Pending, slot);
        // Drop captured state now; the record itself is reset when reused.
        s.getFloat = nullptr;
        s.setFloat = nullptr;
        s.getVec2 = nullptr;
        s.setVec2 = nullptr;
        s.getColor = nullptr;
        s.setColor = nullptr;
        s.onStart = s.onUpdate = s.onStepComplete = s.onComplete = s.onKill = nullptr;
        s.linkAlive = nullptr;
        s.items.clear();
        m_Free.push_back(slot);
    }
    m_Dead.clear();
    if (anyRunning) {
        // One sweep removes all dead slots from the running list, so that a reused slot cannot be
        // listed twice and stepped twice per frame.
        std::erase_if(m_Running, [this](std::uint32_t slot) {
            TweenState& s = *m_States[slot];
            if (s.alive) return false;
            s.running = false;
            return true;
        });
    }
}

// With complete set, CompleteSlot plays the tween to its end and then calls back here with false,
// so listeners hear onComplete before onKill.
void TweenManager::KillSlot(std::uint32_t slot, bool complete) {
    TweenState& s = *m_States[slot];
    if (!s.alive) return;
    Busy busy(*this);
    if (complete && !s.completed) {
        CompleteSlot(slot);
        return;
    }
    // Children go first, each telling its own listeners.
    for (const auto& item : s.items) {
        if (item.child != TweenState::kNone && m_States[item.child]->alive) {
            KillSlot(item.child, false);
        }
    }
    // Released before onKill runs, so the handle is already inactive inside that callback and a
    // further Kill there does nothing.
    Release(slot);
    Invoke(s.onKill);
}

void TweenManager::CompleteSlot(std::uint32_t slot) {
    TweenState& s = *m_States[slot];
    if (!s.alive || s.parent != TweenState::kNone) return;
    Busy busy(*this);
    // An endless tween has no end to jump to, so the count is fixed first: at position 2.5 with
    // loops of 1 second, floor(2.5) + 1 gives 3 loops.
    if (s.loops < 0 && s.duration > 0.0) {
        // An endless tween ends at the end of the loop it is in.
        s.loops = static_cast<int>(std::floor(s.position / s.duration + kEps)) + 1;
    }
    s.delayElapsed = s.delay;
    MoveNode(slot, s.Total());
    // A callback raised by the move may have killed the tween already.
    if (s.alive) KillSlot(slot, false);
}

// The started flag is kept, so a tween that had started reuses its captured start value and does
// not raise onStart again. Clearing everMoved lets a sequence fire callbacks placed at time 0 once
// more.
void TweenManager::RestartSlot(std::uint32_t slot) {
    TweenState& s = *m_States[slot];
    if (!s.alive || s.parent != TweenState::kNone) return;
    Busy busy(*this);
    if (s.started) {
        if (s.kind == TweenState::Kind::Sequence) {
            Rewind(slot, false);
        } else if (s.kind == TweenState::Kind::Property) {
            Apply(s, 0.0);
        }
    }
    s.position = 0.0;
    s.delayElapsed = 0.0;
    s.completed = false;
    s.completedLoops = 0;
    s.everMoved = false;
    s.paused = false;
}

int TweenManager::KillAll(const void* target, bool complete) {
    if (target == nullptr) return 0;
    Busy busy(*this);
    int n = 0;
    // Indexing is needed because kill callbacks may create tweens and grow m_States, which would
    // invalidate iterators. Nested tweens are not counted; they go with their sequence.
    for (std::uint32_t slot = 0; slot < m_States.size(); ++slot) {
        const TweenState& s = *m_States[slot];
        if (s.alive && s.parent == TweenState::kNone && s.target == target) {
            KillSlot(slot, complete);
            ++n;
        }
    }
    return n;
}

int TweenManager::KillAll(bool complete) {
    Busy busy(*this);
    int n = 0;
    for (std::uint32_t slot = 0; slot < m_States.size(); ++slot) {
        const TweenState& s = *m_States[slot];
        if (s.alive && s.parent == TweenState::kNone) {
            KillSlot(slot, complete);
            ++n;
        }
    }
    return n;
}

int TweenManager::PauseAll(const void* target) {
    int n = 0;
    for (auto& s : m_States) {
        if (s->alive && s->parent == TweenState::kNone && s->target == target && target) {
            s->paused = true;
            ++n;
        }
    }
    return n;
}

int TweenManager::PlayAll(const void* target) {
    int n = 0;
    for (auto& s : m_States) {
        if (s->alive && s->parent == TweenState::kNone && s->target == target && target) {
            s->paused = false;
            ++n;
        }
    }
    return n;
}

int TweenManager::ActiveCount() const {
    int n = 0;
    for (const auto& s : m_States) n += s->alive && s->parent == TweenState::kNone ? 1 : 0;
    return n;
}

int TweenManager::ShownCount() const {
    int n = 0;
    for (const auto& s : m_States) {
        n += s->alive && s->parent == TweenState::kNone && !s->paused && s->Shown() ? 1 : 0;
    }
    return n;
}

int TweenManager::CountWithTarget(const void* target) const {
    int n = 0;
    for (const auto& s : m_States) {
        n += s->alive && s->parent == TweenState::kNone && target && s->target == target ? 1 : 0;
    }
    return n;
}

void TweenManager::Update(const FrameTime& frame) {
    if (m_Updating) return;  // a nested update would step tweens twice
    Busy busy(*this);
    m_Updating = true;
    // The loop runs over a copy because a callback may nest a tween in a sequence, which erases it
    // from m_Running.
    m_Scratch.assign(m_Running.begin(), m_Running.end());
    for (std::uint32_t slot : m_Scratch) Advance(slot, frame);
    m_Updating = false;
    for (std::uint32_t slot : m_Pending) {
        if (m_States[slot]->alive) m_Running.push_back(slot);
    }
    m_Pending.clear();
}

void TweenManager::Advance(std::uint32_t slot, const FrameTime& frame) {
    TweenState& s = *m_States[slot];
    if (!s.alive || s.paused || s.parent != TweenState::kNone) return;
    // Checked before any time passes, so a tween whose owner is gone does not touch it again; of
    // its own callbacks only onKill runs.
    if (s.LinkDead()) {
        KillSlot(slot, false);
        return;
    }
    const float delta = s.unscaled ? frame.unscaledDeltaTime : frame.deltaTime;
    double step = std::max(0.0, static_cast<double>(delta) * s.timeScale);
    if (s.delayElapsed < s.delay) {
        s.delayElapsed += step;
        if (s.delayElapsed + kEps < s.delay) return;
        // Time left over from the delay goes into the tween: with a delay of 0.5, 0.48 already
        // waited and a step of 0.05, it starts 0.03 seconds in.
        step = std::max(0.0, s.delayElapsed - s.delay);
        s.delayElapsed = s.delay;
    }
    const double total = s.Total();
    double position = s.position + step;
    if (position + kEps >= total) position = total;
    MoveNode(slot, position);
    // A Restart from inside onComplete clears completed, so the tween plays on instead of being
    // removed here.
    if (s.alive && s.completed) KillSlot(slot, false);
}

void TweenManager::StartIfNeeded(TweenState& s) {
    if (s.started) return;
    // Set before the getter and onStart run, so a callback that leads back here cannot start the
    // tween twice.
    s.started = true;
    if (s.kind == TweenState::Kind::Property) {
        if (s.hasFrom) {
            s.start = s.from;
        } else if (s.valueKind == TweenState::ValueKind::Float && s.getFloat) {
            s.start = {s.getFloat(), 0, 0, 0};
        } else if (s.valueKind == TweenState::ValueKind::Vec2 && s.getVec2) {
            const Vec2 v = s.getVec2();
            s.start = {v.x, v.y, 0, 0};
        } else if (s.valueKind == TweenState::ValueKind::Color && s.getColor) {
            const Color c = s.getColor();
            s.start = {c.r, c.g, c.b, c.a};
        }
        // From start 10 with a value of 30 the change is 20; when relative it is 30, and the tween
        // ends at 40.
        for (int i = 0; i < 4; ++i) s.change[i] = s.relative ? s.to[i] : s.to[i] - s.start[i];
    }
    Invoke(s.onStart);
}

// Splits the position into a loop number and a time within it. With 3 loops of 2 seconds, position
// 5 gives loop 2 and t = 0.5; position 6 stays in loop 2 with t = 1 instead of opening a fourth
// loop. An incremental linear tween from 0 by 10 is then at 10 * (0.5 + 2) = 25 for position 5. A
// zero duration goes straight to the last loop's end.
void TweenManager::Apply(TweenState& s, double position) {
    if (s.kind != TweenState::Kind::Property) return;
    int loop = 0;
    float t = 1.0f;
    if (s.duration > 0.0) {
        const double total = s.Total();
        if (position + kEps >= total) {
            loop = std::max(0, (s.loops < 0 ? 1 : s.loops) - 1);
        } else {
            loop = static_cast<int>(std::floor(position / s.duration));
            t = static_cast<float>((position - loop * s.duration) / s.duration);
        }
    } else {
        loop = std::max(0, s.loops - 1);
    }
    // Time is reversed before easing, so the way back retraces the same curve.
    if (s.loopType == LoopType::Yoyo && loop % 2 == 1) t = 1.0f - t;
    const float progress = EaseValue(s.ease, t);
    const float offset = s.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
    TweenState::Values v{};
    for (int i = 0; i < 4; ++i) v[i] = s.start[i] + s.change[i] * (progress + offset);
    switch (s.valueKind) {
        case TweenState::ValueKind::Float:
            if (s.setFloat) s.setFloat(v[0]);
            break;
        case TweenState::ValueKind::Vec2:
            if (s.setVec2) s.setVec2(Vec2(v[0], v[1]));
            break;
        case TweenState::ValueKind::Color:
            if (s.setColor) s.setColor(Color(v[0], v[1], v[2], v[3]));
            break;
    }
}

// The step shared by top-level tweens and children. The value is applied before onUpdate, followed
// by onStepComplete for finished loops and onComplete last. Any of these may kill the tween, hence
// the repeated alive checks.
void TweenManager::MoveNode(std::uint32_t slot, double position) {
    TweenState& s = *m_States[slot];
    if (!s.alive) return;
    // A tween inside a sequence whose owner is gone stops touching it.
    if (s.parent != TweenState::kNone && s.LinkDead()) return;
    StartIfNeeded(s);
    if (!s.alive) return;
    const double previous = s.position;
    s.position = position;
    if (s.kind == TweenState::Kind::Sequence) {
        MoveSequence(slot, previous, position);
    } else {
        Apply(s, position);
    }
    if (!s.alive) return;
    Invoke(s.onUpdate);
    if (!s.alive) return;

    const double total = s.Total();
    int loopsDone = 0;
    if (position + kEps >= total) {
        loopsDone = s.loops < 0 ? 1 : s.loops;
    } else if (s.duration > 0.0) {
        loopsDone = static_cast<int>(std::floor(position / s.duration + kEps));
    }
    // Moving backwards lowers the count silently, so those loops are reported again when replayed.
    if (loopsDone < s.completedLoops) s.completedLoops = loopsDone;
    // One long step can finish several loops: from 0.5 to 3.2 with 1-second loops this raises
    // onStepComplete three times.
    while (s.completedLoops < loopsDone && s.alive) {
        ++s.completedLoops;
        Invoke(s.onStepComplete);
    }
    if (!s.alive) return;
    if (position + kEps >= total) {
        if (!s.completed) {
            s.completed = true;
            Invoke(s.onComplete);
        }
    } else {
        // Leaving the end again re-arms onComplete, which children need when their sequence loops.
        s.completed = false;
    }
}

// Cuts a move that crosses loop borders into one piece per loop. With a 2-second timeline, going
// from 1.5 to 4.5 plays 1.5 to 2, then 0 to 2, then 0 to 0.5, rewinding the children before the
// second and third piece. Odd yoyo loops are mirrored instead, so they need no rewind.
void TweenManager::MoveSequence(std::uint32_t slot, double from, double to) {
    TweenState& s = *m_States[slot];
    const double dur = s.duration;
    if (dur <= 0.0) {
        // A timeline without length has a single moment, whose callbacks fire on the first move
        // only.
        MoveLocal(slot, 0.0, 0.0, !s.everMoved);
        s.everMoved = true;
        return;
    }
    const int loopCount =
        s.loops < 0 ? (s.parent == TweenState::kNone ? std::numeric_limits<int>::max() : 1)
                    : std::max(1, s.loops);
    auto loopOf = [&](double p) {
        const double k = std::floor(p / dur + kEps);
        // The clamp keeps the very end in the last loop: position 6 with 3 loops of 2 seconds is
        // loop 2 at local time 2.
        return static_cast<int>(std::clamp(k, 0.0, static_cast<double>(loopCount - 1)));
    };
    auto local = [&](double p, int k) { return std::clamp(p - k * dur, 0.0, dur); };
    const bool yoyo = s.loopType == LoopType::Yoyo;
    const int k0 = loopOf(from);
    const int k1 = loopOf(to);
    if (to >= from) {
        for (int k = k0; k <= k1 && s.alive; ++k) {
            const double a = k == k0 ? local(from, k) : 0.0;
            const double b = k == k1 ? local(to, k) : dur;
            const bool restart = k > k0 && !yoyo;
            if (restart) Rewind(slot, false);
            // Callbacks exactly at the start of a piece count only on the first move or after a
            // rewind; otherwise the previous piece has already fired them.
            const bool inclusive = !s.everMoved || restart;
            s.everMoved = true;
            if (yoyo && k % 2 == 1) {
                MoveLocal(slot, dur - a, dur - b, inclusive);
            } else {
                MoveLocal(slot, a, b, inclusive);
            }
        }
        return;
    }
    for (int k = k0; k >= k1 && s.alive; --k) {
        const double a = k == k0 ? local(from, k) : dur;
        const double b = k == k1 ? local(to, k) : 0.0;
        // Going backwards into an earlier loop, the children must first stand at their ends to be
        // played back.
        if (k < k0 && !yoyo) Rewind(slot, true);
        if (yoyo && k % 2 == 1) {
            MoveLocal(slot, dur - a, dur - b, false);
        } else {
            MoveLocal(slot, a, b, false);
        }
    }
}

void TweenManager::Rewind(std::uint32_t slot, bool toEnd) {
    // Jumps the children back to the loop's start (or end) without running the
    // timeline's callbacks, so they can play the loop again.
    TweenState& s = *m_States[slot];
    // A counter rather than a flag, because a nested sequence may rewind while its parent is
    // rewinding.
    ++m_Silent;
    if (toEnd) {
        MoveLocal(slot, 0.0, s.duration, false);
    } else {
        // Moving backwards visits the items last to first, so where several children drive one
        // property the earliest one's start value is what remains.
        MoveLocal(slot, s.duration, 0.0, false);
    }
    --m_Silent;
}

void TweenManager::MoveLocal(std::uint32_t slot, double a, double b, bool inclusiveStart) {
    TweenState& s = *m_States[slot];
    const bool forward = b >= a;
    const std::size_t count = s.items.size();
    for (std::size_t n = 0; n < count && s.alive; ++n) {
        // Items are kept in start order: forward visits them in order, backward reversed.
        const TweenState::Item& item = s.items[forward ? n : count - 1 - n];
        if (item.child == TweenState::kNone) {
            if (m_Silent > 0) continue;
            const double t = item.start;
            // Normally the start is excluded and the end included, so frames that share a border
            // fire a callback once: one at 1.0 runs in the step 0.9 to 1.0 but not in 1.0 to 1.1.
            const bool hit = forward
                                 ? (inclusiveStart ? t + kEps >= a : t > a + kEps) && t <= b + kEps
                                 : (inclusiveStart ? t <= a + kEps : t + kEps < a) && t + kEps >= b;
            // The timeline is frozen once started, so the item outlives its callback.
            if (hit) Invoke(item.callback);
            continue;
        }
        TweenState& child = *m_States[item.child];
        if (!child.alive) continue;
        const double childTotal = child.Total();
        // A 2-second child placed at 1 is moved to 1.5 when the playhead is at 2.5, and held at 2
        // once the playhead has passed 3.
        double target = std::clamp(b - item.start, 0.0, childTotal);
        if (target + kEps >= childTotal) target = childTotal;
        if (!child.started) {
            // A child starts only when the playhead reaches it going forward, so its getter reads
            // the value left by earlier items.
            if (!forward || b + kEps < item.start) continue;
        } else if (target == child.position) {
            // Already in place; moving it again would raise onUpdate every frame for children that
            // are done.
            continue;
        }
        MoveNode(item.child, target);
    }
}

bool TweenManager::Adopt(std::uint32_t sequence, std::uint32_t child) {
    TweenState& seq = *m_States[sequence];
    TweenState& c = *m_States[child];
    if (sequence == child || c.parent != TweenState::kNone || c.started || seq.started) {
        Log::Warning("Tween not added to the sequence: it is already playing or nested.");
        return false;
    }
    // Climbing the parents refuses a sequence that already contains this one, as such a cycle
    // would recurse without end.
    for (std::uint32_t p = seq.parent; p != TweenState::kNone; p = m_States[p]->parent) {
        if (p == child) return false;
    }
    c.parent = sequence;
    // From here on only the sequence steps the child. If an update is under way and the slot is
    // still in m_Scratch, Advance skips it because it now has a parent.
    if (c.running) {
        c.running = false;
        std::erase(m_Running, child);
        std::erase(m_Pending, child);
    }
    return true;
}

// Places a child or a callback and stretches the timeline to cover it. A child added at 1 with a
// delay of 0.5 and a length of 2 starts at 1.5 and extends the duration to at least 3.5.
void TweenManager::AddItem(std::uint32_t sequence, double at, std::uint32_t child,
                           std::function<void()> callback) {
    TweenState& seq = *m_States[sequence];
    at = std::max(0.0, at);
    double end = at;
    if (child != TweenState::kNone) {
        TweenState& c = *m_States[child];
        // A nested tween's delay becomes part of its place on the timeline.
        at += c.delay;
        c.delay = 0.0;
        c.delayElapsed = 0.0;
        end = at + c.Total();
    }
    // Searching for the upper bound keeps items with equal start times in the order they were
    // added.
    auto it =
        std::upper_bound(seq.items.begin(), seq.items.end(), at,
                         [](double t, const TweenState::Item& item) { return t < item.start; });
    seq.items.insert(it, TweenState::Item{at, child, std::move(callback)});
    seq.duration = std::max(seq.duration, end);
    seq.timelineEnd = seq.duration;
}

}  // namespace engine
