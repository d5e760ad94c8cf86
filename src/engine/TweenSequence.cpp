/*
 * Builds a sequence's timeline through its handle. Each call looks up the pooled state, does
 * nothing when that state is gone or already started, and returns the same handle so that calls
 * chain. Tweens are first adopted by the manager and then placed as timeline items, while
 * intervals only change times. The state's duration marks where the next append goes, and
 * lastStart marks where the next join goes.
 */
#include "engine/TweenSequence.h"

#include <utility>

#include "engine/Log.h"
#include "engine/TweenManager.h"
#include "engine/TweenState.h"

namespace engine {

namespace {

// A timeline that has started playing is fixed: edits would change what already happened.
bool Editable(const TweenState* s) {
    if (s == nullptr) return false;
    if (s->started) {
        Log::Warning("Sequence already playing; the change is ignored.");
        return false;
    }
    return true;
}

}  // namespace

TweenSequence& TweenSequence::Append(Tween tween) {
    TweenState* s = State();
    // Both handles must belong to the same manager, because a slot number means nothing in another
    // one.
    if (!Editable(s) || tween.State() == nullptr || tween.m_ManagerId != m_ManagerId) return *this;
    // Read before AddItem, so lastStart receives the tween's start even if adding it lengthens the
    // timeline.
    const double at = s->duration;
    if (Manager()->Adopt(m_Slot, tween.m_Slot)) {
        Manager()->AddItem(m_Slot, at, tween.m_Slot, nullptr);
        s->lastStart = at;
    }
    return *this;
}

TweenSequence& TweenSequence::Join(Tween tween) {
    TweenState* s = State();
    if (!Editable(s) || tween.State() == nullptr || tween.m_ManagerId != m_ManagerId) return *this;
    if (Manager()->Adopt(m_Slot, tween.m_Slot)) {
        // lastStart stays as it is, so several joins in a row share one start time.
        Manager()->AddItem(m_Slot, s->lastStart, tween.m_Slot, nullptr);
    }
    return *this;
}

TweenSequence& TweenSequence::Insert(float atSeconds, Tween tween) {
    TweenState* s = State();
    if (!Editable(s) || tween.State() == nullptr || tween.m_ManagerId != m_ManagerId) return *this;
    // A negative time is clamped to the start of the timeline.
    const double at = std::max(0.0f, atSeconds);
    if (Manager()->Adopt(m_Slot, tween.m_Slot)) {
        Manager()->AddItem(m_Slot, at, tween.m_Slot, nullptr);
        s->lastStart = at;
    }
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    TweenState* s = State();
    if (Editable(s) && seconds > 0.0f) {
        // The gap has no item of its own. A later Join still lines up with the tween before the
        // gap.
        s->duration += seconds;
        s->timelineEnd = s->duration;
    }
    return *this;
}

TweenSequence& TweenSequence::PrependInterval(float seconds) {
    TweenState* s = State();
    if (!Editable(s) || seconds <= 0.0f) return *this;
    // Shifting all items equally keeps their order. With starts 0 and 2, prepending 1 second gives
    // 1 and 3, and lastStart moves from 2 to 3.
    for (auto& item : s->items) item.start += seconds;
    s->duration += seconds;
    s->timelineEnd = s->duration;
    s->lastStart += seconds;
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> fn) {
    TweenState* s = State();
    // An item without a child is a callback. Adding one leaves lastStart alone.
    if (Editable(s) && fn)
        Manager()->AddItem(m_Slot, s->duration, TweenState::kNone, std::move(fn));
    return *this;
}

TweenSequence& TweenSequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    TweenState* s = State();
    if (Editable(s) && fn) Manager()->AddItem(m_Slot, atSeconds, TweenState::kNone, std::move(fn));
    return *this;
}

TweenSequence& TweenSequence::JoinCallback(std::function<void()> fn) {
    TweenState* s = State();
    if (Editable(s) && fn) {
        Manager()->AddItem(m_Slot, s->lastStart, TweenState::kNone, std::move(fn));
    }
    return *this;
}

}  // namespace engine
