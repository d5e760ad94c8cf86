/*
 * Keeps timers in reusable slots and fires the due ones from Update, which steps the running slots
 * one by one. Handles hold no pointers: they carry a manager id, a slot and a generation, looked
 * up again on each call, so an outdated handle finds nothing. While an update runs, new timers
 * wait in m_Pending and released slots keep their callbacks. Only after the last step are dead
 * slots cleaned and freed and the pending timers admitted, which lets callbacks add and cancel
 * timers freely.
 */
#include "engine/TimerManager.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NodeRef.h"
#include "engine/TimerOwner.h"

namespace engine {

namespace {

// Frame steps are floats; 600 steps of 1/60 s may sum to a hair under 10 s.
constexpr double kTimeTolerance = 1e-6;

// Managers indexed by id. Entry 0 is a permanent null, so a default handle with id 0 resolves to
// no manager. The list never shrinks and a destroyed manager leaves a null behind, so ids are not
// reused and old handles cannot reach a newer manager.
std::vector<TimerManager*>& Registry() {
    static std::vector<TimerManager*> managers(1, nullptr);
    return managers;
}

}  // namespace

// One timer slot. The generation outlives the timer and rises at each release, while Add resets
// the other state for the next user.
struct TimerManager::Entry {
    std::uint32_t generation = 1;
    bool alive = false;
    bool pending = false;
    bool paused = false;
    Clock clock = Clock::Game;
    double interval = 0.0;
    int count = 1;  // kForever for endless
    int fired = 0;
    double elapsed = 0.0;
    Owner owner;
    std::function<void()> fn;

    // Time since the start at which the next firing is due; computed from the firing
    // index so that repeating timers do not accumulate rounding.
    double NextAt() const { return interval * static_cast<double>(fired + 1); }
};

TimerManager::TimerManager() {
    auto& registry = Registry();
    m_Id = static_cast<std::uint32_t>(registry.size());
    registry.push_back(this);
}

TimerManager::~TimerManager() {
    Registry()[m_Id] = nullptr;
}

TimerManager* TimerManager::FromId(std::uint32_t id) {
    const auto& registry = Registry();
    return id < registry.size() ? registry[id] : nullptr;
}

TimerManager::Owner TimerManager::OwnedBy(const TimerOwner& owner) {
    return Owner{owner.Key(), owner.AliveCheck()};
}

TimerManager::Owner TimerManager::OwnedBy(Node& node) {
    NodeRef ref = node.Ref();
    // The check captures a NodeRef rather than the node itself, so it can still be asked after the
    // node is destroyed. The raw address serves only as a key to compare.
    return Owner{&node, [ref] { return ref.Get() != nullptr; }};
}

TimerHandle TimerManager::Once(double seconds, std::function<void()> fn, Clock clock, Owner owner) {
    return Add(seconds, std::move(fn), 1, clock, std::move(owner));
}

TimerHandle TimerManager::Repeat(double interval, std::function<void()> fn, int count, Clock clock,
                                 Owner owner) {
    if (count == 0) return {};
    // Any negative count means endless, since Step compares against kForever alone.
    return Add(interval, std::move(fn), count < 0 ? kForever : count, clock, std::move(owner));
}

TimerHandle TimerManager::Add(double interval, std::function<void()> fn, int count, Clock clock,
                              Owner owner) {
    if (!fn) {
        Log::Warning("Timer started without a callback; ignored.");
        return {};
    }
    std::uint32_t slot;
    // During an update m_Free holds only slots freed before it began, because Release defers
    // recycling. A new timer therefore cannot take over the slot whose callback is creating it.
    if (!m_Free.empty()) {
        slot = m_Free.back();
        m_Free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(m_Entries.size());
        // Entries sit behind pointers, so growing this vector from a callback leaves the Entry
        // reference held by Step valid.
        m_Entries.push_back(std::make_unique<Entry>());
    }
    Entry& e = *m_Entries[slot];
    e.alive = true;
    e.pending = true;
    e.paused = false;
    e.clock = clock;
    // A negative delay becomes 0, which is due on the first update that steps the timer.
    e.interval = std::max(0.0, interval);
    e.count = count;
    e.fired = 0;
    e.elapsed = 0.0;
    e.owner = std::move(owner);
    e.fn = std::move(fn);
    // A timer made during an update must not be credited with this frame's step.
    if (m_Updating) {
        m_Pending.push_back(slot);
    } else {
        e.pending = false;
        m_Running.push_back(slot);
    }
    return TimerHandle(m_Id, slot, e.generation);
}

TimerManager::Entry* TimerManager::Resolve(std::uint32_t slot, std::uint32_t generation) {
    if (slot >= m_Entries.size()) return nullptr;
    Entry* e = m_Entries[slot].get();
    // Both checks matter: after slot 3 goes from generation 1 to 2 and is reused, it is alive
    // again, but a handle with generation 1 still gets null.
    return e->alive && e->generation == generation ? e : nullptr;
}

const TimerManager::Entry* TimerManager::Resolve(std::uint32_t slot,
                                                 std::uint32_t generation) const {
    return const_cast<TimerManager*>(this)->Resolve(slot, generation);
}

// Ends a timer at once for its handles, but frees the slot only outside an update. Clearing fn
// earlier could destroy a callback in the middle of its own call. A second release of a dead slot
// does nothing, so the slot is not freed twice.
void TimerManager::Release(std::uint32_t slot) {
    Entry& e = *m_Entries[slot];
    if (!e.alive) return;
    e.alive = false;
    ++e.generation;
    // While updating, the callback may still be running: the slot is recycled afterwards.
    if (m_Updating) return;
    e.fn = nullptr;
    e.owner = {};
    std::erase(m_Running, slot);
    std::erase(m_Pending, slot);
    m_Free.push_back(slot);
}

int TimerManager::CancelAll(const void* ownerKey) {
    // Timers without an owner have a null key, so a null argument must not match them.
    if (ownerKey == nullptr) return 0;
    int n = 0;
    // Walks the slots rather than m_Running, so timers still pending from the current update are
    // cancelled too.
    for (std::uint32_t slot = 0; slot < m_Entries.size(); ++slot) {
        const Entry& e = *m_Entries[slot];
        if (e.alive && e.owner.key == ownerKey) {
            Release(slot);
            ++n;
        }
    }
    return n;
}

int TimerManager::CancelAll() {
    int n = 0;
    for (std::uint32_t slot = 0; slot < m_Entries.size(); ++slot) {
        if (m_Entries[slot]->alive) {
            Release(slot);
            ++n;
        }
    }
    return n;
}

int TimerManager::ActiveCount() const {
    int n = 0;
    for (const auto& e : m_Entries) n += e->alive ? 1 : 0;
    return n;
}

double TimerManager::NextDueIn(double timeScale) const {
    double next = std::numeric_limits<double>::infinity();
    auto consider = [&](std::uint32_t slot) {
        const Entry& e = *m_Entries[slot];
        if (!e.alive || e.paused) return;
        const double left = std::max(0.0, e.NextAt() - e.elapsed);
        if (e.clock == Clock::Real) {
            next = std::min(next, left);
        } else if (timeScale > 0.0) {
            // Converts game seconds to real ones: 3 s left at scale 2 is 1.5 s of waiting.
            next = std::min(next, left / timeScale);
        }
    };
    for (std::uint32_t slot : m_Running) consider(slot);
    // Pending timers count as well, for a caller asking from inside a callback.
    for (std::uint32_t slot : m_Pending) consider(slot);
    return next;
}

void TimerManager::Update(const FrameTime& frame) {
    if (m_Updating) return;  // an update from inside a callback would fire timers twice
    m_Updating = true;
    m_Scratch.assign(m_Running.begin(), m_Running.end());
    for (std::uint32_t slot : m_Scratch) Step(slot, frame);
    m_Updating = false;

    // Recycle what was cancelled or finished during the update, then admit new timers.
    std::erase_if(m_Running, [this](std::uint32_t slot) {
        Entry& e = *m_Entries[slot];
        if (e.alive) return false;
        e.fn = nullptr;
        e.owner = {};
        m_Free.push_back(slot);
        return true;
    });
    // A timer both created and cancelled during this update never runs; its slot goes straight to
    // the free list.
    for (std::uint32_t slot : m_Pending) {
        Entry& e = *m_Entries[slot];
        e.pending = false;
        if (e.alive) {
            m_Running.push_back(slot);
        } else {
            e.fn = nullptr;
            e.owner = {};
            m_Free.push_back(slot);
        }
    }
    m_Pending.clear();
}

void TimerManager::Step(std::uint32_t slot, const FrameTime& frame) {
    Entry& e = *m_Entries[slot];
    if (!e.alive || e.paused) return;
    // An empty check means the timer has no owner to outlive. Otherwise a lost owner ends the
    // timer before its callback can touch anything that went with it.
    if (e.owner.alive && !e.owner.alive()) {
        Release(slot);
        return;
    }
    const std::uint32_t generation = e.generation;
    e.elapsed += e.clock == Clock::Real ? frame.unscaledDeltaTime : frame.deltaTime;

    // A zero interval fires once per update rather than spinning.
    const int budget = e.interval > 0.0 ? kMaxCatchUp : 1;
    int firedNow = 0;
    // Each pass raises fired, which moves NextAt one interval on. With an interval of 0.5 and
    // elapsed at 1.2, the timer fires for 0.5 and 1.0, then stops at 1.5.
    while (e.elapsed + kTimeTolerance >= e.NextAt() && firedNow < budget) {
        ++e.fired;
        ++firedNow;
        const bool last = e.count != kForever && e.fired >= e.count;
        if (last) {
            // Retire before calling so that the handle already reads as finished inside.
            auto fn = std::move(e.fn);
            Release(slot);
            fn();
            return;
        }
        e.fn();
        // The callback may have cancelled or paused this timer.
        if (!e.alive || e.generation != generation || e.paused) return;
    }
    if (firedNow >= budget && e.elapsed + kTimeTolerance >= e.NextAt()) {
        // Drop the firings beyond the budget but keep the phase of the schedule.
        const double behind = e.elapsed - e.NextAt();
        // With an interval of 0.5 and elapsed at 600, 1000 firings have run and the next was due
        // at 500.5. That is 99.5 s behind, so 199 + 1 = 200 are skipped, fired becomes 1200 and
        // the next is due at 600.5.
        const int skipped = static_cast<int>(behind / e.interval) + 1;
        if (e.interval > 0.0) {
            e.fired += skipped;
            // Dropped firings use up a finite count, so the timer may end here without another
            // call.
            if (e.count != kForever && e.fired >= e.count) Release(slot);
        } else {
            e.elapsed = 0.0;
            e.fired = 0;
        }
    }
}

bool TimerHandle::IsActive() const {
    const TimerManager* m = TimerManager::FromId(m_ManagerId);
    return m != nullptr && m->Resolve(m_Slot, m_Generation) != nullptr;
}

void TimerHandle::Cancel() {
    TimerManager* m = TimerManager::FromId(m_ManagerId);
    if (m == nullptr || m->Resolve(m_Slot, m_Generation) == nullptr) return;
    m->Release(m_Slot);
}

void TimerHandle::Pause() {
    TimerManager* m = TimerManager::FromId(m_ManagerId);
    if (m == nullptr) return;
    // Step returns before adding time to a paused timer, so Resume continues with the same time
    // remaining.
    if (auto* e = m->Resolve(m_Slot, m_Generation)) e->paused = true;
}

void TimerHandle::Resume() {
    TimerManager* m = TimerManager::FromId(m_ManagerId);
    if (m == nullptr) return;
    if (auto* e = m->Resolve(m_Slot, m_Generation)) e->paused = false;
}

bool TimerHandle::IsPaused() const {
    const TimerManager* m = TimerManager::FromId(m_ManagerId);
    const auto* e = m != nullptr ? m->Resolve(m_Slot, m_Generation) : nullptr;
    return e != nullptr && e->paused;
}

int TimerHandle::FiredCount() const {
    const TimerManager* m = TimerManager::FromId(m_ManagerId);
    const auto* e = m != nullptr ? m->Resolve(m_Slot, m_Generation) : nullptr;
    // Reads 0 once the timer has finished or been cancelled, because its entry no longer resolves.
    return e != nullptr ? e->fired : 0;
}

double TimerHandle::Remaining() const {
    const TimerManager* m = TimerManager::FromId(m_ManagerId);
    const auto* e = m != nullptr ? m->Resolve(m_Slot, m_Generation) : nullptr;
    return e != nullptr ? std::max(0.0, e->NextAt() - e->elapsed) : 0.0;
}

}  // namespace engine
