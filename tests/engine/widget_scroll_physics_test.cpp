// Scroll axis maths: bounds, the rubber band, the spring back and inertia.

#include <gtest/gtest.h>

#include "engine/ScrollPhysics.h"

namespace {

using engine::ScrollAxis;
using engine::ScrollPhysics;

TEST(WidgetScrollPhysics, OffsetToBoundsAndNormalisedPosition) {
    struct Case {
        ScrollAxis axis;
        bool restAtMax;
        float offset;
        float normalized;
    };
    // The axis holds view min, view max, content min and content max. The offset is how far the
    // content must move to be in bounds: content at 20 to 320 needs -20. In the first case 50 of
    // the 200 hidden units lie before the view, hence 0.25.
    const Case cases[] = {
        {{0, 100, -50, 250}, false, 0.0f, 0.25f},  // in bounds, a quarter along
        {{0, 100, 20, 320}, false, -20.0f, 0.0f},  // gap at the min edge
        {{0, 100, -250, 50}, false, 50.0f, 1.0f},  // gap at the max edge
        {{0, 100, 10, 60}, true, 40.0f, 0.0f},     // short content rests at the top
        {{0, 100, 10, 60}, false, -10.0f, 0.0f},   // ... or at the left
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(ScrollPhysics::OffsetToBounds(c.axis, c.restAtMax), c.offset, 1e-4);
        if (c.offset == 0.0f) {
            EXPECT_NEAR(ScrollPhysics::NormalizedPosition(c.axis), c.normalized, 1e-4);
        }
    }
    const ScrollAxis axis{0, 100, -50, 250};
    // This is the inverse mapping: 300 units of content in a view of 100 leave 200 to scroll, so
    // position 1 puts the content's min at -200.
    EXPECT_NEAR(ScrollPhysics::ContentMinFor(axis, 1.0f), -200.0f, 1e-4);
    EXPECT_NEAR(ScrollPhysics::ContentMinFor(axis, 0.0f), 0.0f, 1e-4);
}

TEST(WidgetScrollPhysics, RubberBandNeverExceedsTheView) {
    EXPECT_EQ(ScrollPhysics::RubberDelta(0.0f, 500.0f), 0.0f);
    float previous = 0.0f;
    // A longer pull must always show more, yet stay below both the pull itself and the view's
    // length.
    for (float over : {10.0f, 100.0f, 1000.0f, 100000.0f}) {
        const float d = ScrollPhysics::RubberDelta(over, 500.0f);
        EXPECT_GT(d, previous);
        EXPECT_LT(d, over);
        EXPECT_LT(d, 500.0f);
        previous = d;
    }
    EXPECT_FLOAT_EQ(ScrollPhysics::RubberDelta(-100.0f, 500.0f),
                    -ScrollPhysics::RubberDelta(100.0f, 500.0f));
}

TEST(WidgetScrollPhysics, SpringSettlesWithoutOvershoot) {
    float position = 120.0f;
    float velocity = 0.0f;
    float lowest = position;
    for (int i = 0; i < 60; ++i) {
        // The velocity is updated through its argument and has to be carried from frame to frame.
        position = ScrollPhysics::SmoothDamp(position, 0.0f, velocity, 0.1f, 1.0f / 60.0f);
        // The end position alone would hide a dip below 0 that had already recovered.
        lowest = std::min(lowest, position);
    }
    EXPECT_NEAR(position, 0.0f, 0.5f);
    EXPECT_GE(lowest, 0.0f);
}

TEST(WidgetScrollPhysics, InertiaDecaysByRatePerSecond) {
    float v = 1000.0f;
    // Sixty steps of 1/60 second multiply to one full factor of 0.135, so 1000 becomes 135.
    for (int i = 0; i < 60; ++i) v = ScrollPhysics::Decelerate(v, 0.135f, 1.0f / 60.0f);
    EXPECT_NEAR(v, 135.0f, 0.5f);
    // A very small speed becomes exactly 0, so coasting ends instead of fading forever.
    EXPECT_EQ(ScrollPhysics::Decelerate(0.9f, 0.9f, 0.016f), 0.0f);
}

}  // namespace
