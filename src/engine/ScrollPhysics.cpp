/*
 * Stateless formulas for one scroll axis: the caller passes extents and velocity in and applies
 * the results itself. Offsets are signed distances to add to the content's position, so positive
 * ones move it towards the max edge.
 */
#include "engine/ScrollPhysics.h"

#include <algorithm>
#include <cmath>

namespace engine {

float ScrollPhysics::OffsetToBounds(const ScrollAxis& axis, bool restAtMax) {
    if (axis.ContentSize() <= axis.ViewSize()) {
        return restAtMax ? axis.viewMax - axis.contentMax : axis.viewMin - axis.contentMin;
    }
    // Content longer than the view can leave a gap on one side only, so one correction is enough.
    // Content from 20 to 220 in a view from 0 to 100 gives -20.
    if (axis.contentMin > axis.viewMin) return axis.viewMin - axis.contentMin;
    if (axis.contentMax < axis.viewMax) return axis.viewMax - axis.contentMax;
    return 0.0f;
}

float ScrollPhysics::RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    // A pull of 400 in a view of 400 gives 1 - 1 / 1.55, about 0.355, so the content shows a shift
    // of about 142.
    const float pulled = 1.0f - 1.0f / (std::fabs(overStretch) * 0.55f / viewSize + 1.0f);
    return pulled * viewSize * (overStretch < 0.0f ? -1.0f : 1.0f);
}

float ScrollPhysics::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                                float dt) {
    if (dt <= 0.0f) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    // Critically damped spring, integrated with the usual rational approximation of
    // exp(-x) that stays stable for any step.
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never overshoot the target: a spring back settles on the edge, it does not bounce.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

float ScrollPhysics::Decelerate(float velocity, float rate, float dt) {
    // The power makes the loss independent of frame rate: a rate of 0.25 over half a second keeps
    // half the speed.
    const float kept = velocity * std::pow(std::clamp(rate, 0.0f, 1.0f), dt);
    return std::fabs(kept) < 1.0f ? 0.0f : kept;
}

float ScrollPhysics::NormalizedPosition(const ScrollAxis& axis) {
    const float range = axis.ContentSize() - axis.ViewSize();
    if (range <= 0.0f) return axis.viewMin > axis.contentMin ? 1.0f : 0.0f;
    return (axis.viewMin - axis.contentMin) / range;
}

// Inverse of NormalizedPosition when the content is longer: with a view from 0 to 200 and content
// 600 long, 0.25 gives -100, and -100 reads back as 0.25.
float ScrollPhysics::ContentMinFor(const ScrollAxis& axis, float value) {
    const float range = std::max(0.0f, axis.ContentSize() - axis.ViewSize());
    return axis.viewMin - value * range;
}

}  // namespace engine
