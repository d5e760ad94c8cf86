/*
 * Turns calls on a small handle into changes to a record owned by a TweenManager. Each call finds
 * the manager by id and then the record by slot and generation; if any of these no longer matches,
 * the call does nothing or returns false or zero. Setters only write fields that the manager reads
 * as it steps the tween, while Restart, Complete and Kill hand over to the manager, which runs the
 * callbacks involved.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <utility>

#include "engine/TweenManager.h"
#include "engine/TweenState.h"

namespace engine {

TweenManager* Tween::Manager() const {
    return TweenManager::FromId(m_ManagerId);
}

TweenState* Tween::State() const {
    const TweenManager* m = Manager();
    return m != nullptr ? m->Resolve(m_Slot, m_Generation) : nullptr;
}

bool Tween::IsActive() const {
    return State() != nullptr;
}

// A top-level tween counts as playing even during its delay. For a nested one the question climbs
// from parent to parent, so a paused outer sequence makes the whole branch answer false.
bool Tween::IsPlaying() const {
    const TweenState* s = State();
    if (s == nullptr || s->paused) return false;
    if (s->parent == TweenState::kNone) return true;
    // A nested tween plays while its sequence plays and the playhead is inside it.
    Tween parent(m_ManagerId, s->parent, Manager()->m_States[s->parent]->generation);
    return s->started && !s->completed && parent.IsPlaying();
}

// A top-level tween is removed right after its onComplete, so this is mostly seen as true from
// inside that callback. Children of a sequence stay alive after completing, until the sequence
// itself goes.
bool Tween::IsComplete() const {
    const TweenState* s = State();
    return s != nullptr && s->completed;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* s = State()) s->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // The delay is already over when a tween starts, so a later change is ignored. Negative delays
    // become 0.
    if (auto* s = State(); s != nullptr && !s->started) s->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (auto* s = State()) {
        // Any negative count means endless and 0 is raised to 1: -5 is stored as -1, and 0 plays
        // once.
        s->loops = count < 0 ? kInfinite : std::max(1, count);
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    // The flag is read once, when the start value and the change are worked out.
    if (auto* s = State(); s != nullptr && !s->started) s->relative = relative;
    return *this;
}

Tween& Tween::SetFrom(float from) {
    if (auto* s = State(); s != nullptr && !s->started) {
        s->from = {from, 0, 0, 0};
        s->hasFrom = true;
    }
    return *this;
}

Tween& Tween::SetFrom(Vec2 from) {
    if (auto* s = State(); s != nullptr && !s->started) {
        s->from = {from.x, from.y, 0, 0};
        s->hasFrom = true;
    }
    return *this;
}

Tween& Tween::SetFrom(Color from) {
    if (auto* s = State(); s != nullptr && !s->started) {
        s->from = {from.r, from.g, from.b, from.a};
        s->hasFrom = true;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    if (auto* s = State()) s->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetTimeScale(float scale) {
    if (auto* s = State()) s->timeScale = std::max(0.0f, scale);
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    if (auto* s = State()) s->target = target;
    return *this;
}

Tween& Tween::SetLink(const void* target, std::function<bool()> alive) {
    if (auto* s = State()) {
        s->target = target;
        s->linkAlive = std::move(alive);
    }
    return *this;
}

Tween& Tween::SetShownWhile(std::function<bool()> shown) {
    if (auto* s = State()) s->linkShown = std::move(shown);
    return *this;
}

Tween& Tween::SetAutoPlay(bool autoPlay) {
    if (auto* s = State(); s != nullptr && !s->started) s->paused = !autoPlay;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    if (auto* s = State()) s->onStart = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (auto* s = State()) s->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (auto* s = State()) s->onStepComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto* s = State()) s->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> fn) {
    if (auto* s = State()) s->onKill = std::move(fn);
    return *this;
}

void Tween::Pause() {
    // A nested tween is stepped by its sequence, so pausing works only at the top level.
    if (auto* s = State(); s != nullptr && s->parent == TweenState::kNone) s->paused = true;
}

void Tween::Play() {
    if (auto* s = State(); s != nullptr && s->parent == TweenState::kNone) s->paused = false;
}

void Tween::Restart() {
    if (State() != nullptr) Manager()->RestartSlot(m_Slot);
}

void Tween::Complete() {
    if (State() != nullptr) Manager()->CompleteSlot(m_Slot);
}

void Tween::Kill(bool complete) {
    const TweenState* s = State();
    // A nested tween lives and dies with its sequence.
    if (s == nullptr || s->parent != TweenState::kNone) return;
    Manager()->KillSlot(m_Slot, complete);
}

float Tween::Duration() const {
    const TweenState* s = State();
    return s != nullptr ? static_cast<float>(s->duration) : 0.0f;
}

float Tween::Elapsed() const {
    const TweenState* s = State();
    return s != nullptr ? static_cast<float>(s->position) : 0.0f;
}

int Tween::CompletedLoops() const {
    const TweenState* s = State();
    return s != nullptr ? s->completedLoops : 0;
}

}  // namespace engine
