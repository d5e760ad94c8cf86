#pragma once
// The maths of a scroll view along one axis, kept free of nodes so it can be tested on its
// own: how far content sits outside the viewport, the rubber-band pull when dragged past an
// edge, the spring back, inertia, and the normalised position.
//
// An axis is described by the viewport's and the content's extents on it (min < max, in
// one space). Normalised position 0 shows the content's min edge (left, or bottom), 1 its
// max edge (right, or top).

namespace engine {

struct ScrollAxis {
    float viewMin = 0.0f;
    float viewMax = 0.0f;
    float contentMin = 0.0f;
    float contentMax = 0.0f;

    float ViewSize() const { return viewMax - viewMin; }
    float ContentSize() const { return contentMax - contentMin; }
};

class ScrollPhysics {
public:
    // How far the content must move so that no gap shows inside the viewport. Content
    // shorter than the viewport rests at `restAtMax` (top for a vertical list) or at its
    // min edge. Zero when the content is in bounds.
    static float OffsetToBounds(const ScrollAxis& axis, bool restAtMax);

    // The displacement shown for a drag `overStretch` past an edge: it grows ever slower
    // and never exceeds the viewport's size, so content can be pulled but not thrown away.
    static float RubberDelta(float overStretch, float viewSize);

    // Moves `current` towards `target` like a critically damped spring that arrives in
    // about `smoothTime` seconds; `velocity` carries the motion between frames.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                            float dt);

    // Inertia: the velocity left after `dt` with `rate` of it kept per second. Slow
    // residues (under one unit per second) stop.
    static float Decelerate(float velocity, float rate, float dt);

    // 0..1 along the axis; content not longer than the viewport gives 0 or 1 by which side
    // it has passed.
    static float NormalizedPosition(const ScrollAxis& axis);
    // The content min that shows normalised position `value` (unclamped).
    static float ContentMinFor(const ScrollAxis& axis, float value);
};

}  // namespace engine
