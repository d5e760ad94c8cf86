#pragma once
// A handle to a sequence: a tween whose timeline holds other tweens and callbacks at
// fixed times. Tweens put into a sequence stop being free-running; they play when the
// sequence's playhead reaches them and die with the sequence. Give a tween its delay and
// loops before adding it: its place on the timeline is fixed when it is added. Endless
// loops of a nested tween play once; Incremental loops of a sequence play as Restart.

#include <functional>

#include "engine/Tween.h"

namespace engine {

class TweenSequence : public Tween {
public:
    TweenSequence() = default;

    // Adds the tween at the current end of the timeline.
    TweenSequence& Append(Tween tween);
    // Adds the tween at the start time of the tween appended, joined or inserted last.
    TweenSequence& Join(Tween tween);
    // Adds the tween at an absolute time of the timeline.
    TweenSequence& Insert(float atSeconds, Tween tween);
    TweenSequence& AppendInterval(float seconds);
    // Moves everything already on the timeline later by `seconds`.
    TweenSequence& PrependInterval(float seconds);
    TweenSequence& AppendCallback(std::function<void()> fn);
    TweenSequence& InsertCallback(float atSeconds, std::function<void()> fn);
    // A callback at the start time of the tween added last.
    TweenSequence& JoinCallback(std::function<void()> fn);

private:
    friend class TweenManager;
    using Tween::Tween;
};

}  // namespace engine
