/*
 * Checks the easing curves against a table with one known midpoint per curve, along with their
 * exact ends, their behaviour close to the ends and the conversion of names. All three tests walk
 * the same table, so a curve without a row there is not covered.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/TweenEase.h"

namespace engine {
namespace {

struct EaseCase {
    Ease ease;
    float half;  // value at t = 0.5
};

// The In and Out forms mirror each other, so their midpoints add up to 1, as in 0.25 + 0.75 or
// -0.0876975 + 1.0876975. Each InOut form passes through 0.5.
constexpr EaseCase kCases[] = {
    {Ease::Linear, 0.5f},       {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},    {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},   {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},
    {Ease::InOutQuart, 0.5f},   {Ease::InSine, 0.29289322f},   {Ease::OutSine, 0.70710677f},
    {Ease::InOutSine, 0.5f},    {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},
    {Ease::InOutExpo, 0.5f},    {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
    {Ease::InOutBack, 0.5f},    {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
    {Ease::InOutElastic, 0.5f}, {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},
    {Ease::InOutBounce, 0.5f},
};

TEST(TweenEase, EndpointsAreExactAndMidpointsMatchTheCurve) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(ToString(c.ease));
        EXPECT_EQ(EaseValue(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.half, 1e-5f);
        // Out of range input is clamped rather than extrapolated.
        EXPECT_EQ(EaseValue(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(c.ease, 1.5f), 1.0f);
    }
}

TEST(TweenEase, CurvesAreContinuousNearTheEnds) {
    // A jump at either end shows up as a visible pop when a tween starts or lands.
    for (const auto& c : kCases) {
        SCOPED_TRACE(ToString(c.ease));
        // Steep curves need this much room: OutExpo has already risen to about 0.007 at t = 0.001.
        EXPECT_NEAR(EaseValue(c.ease, 0.001f), 0.0f, 0.02f);
        EXPECT_NEAR(EaseValue(c.ease, 0.999f), 1.0f, 0.02f);
    }
}

TEST(TweenEase, NamesRoundTripAndUnknownNamesAreRejected) {
    for (const auto& c : kCases) {
        Ease parsed = Ease::Linear;
        ASSERT_TRUE(ParseEase(ToString(c.ease), parsed));
        EXPECT_EQ(parsed, c.ease);
    }
    Ease parsed = Ease::Linear;
    // Letter case is ignored, but the whole name must match: a known name with more letters after
    // it is refused.
    EXPECT_TRUE(ParseEase("outback", parsed));
    EXPECT_EQ(parsed, Ease::OutBack);
    EXPECT_FALSE(ParseEase("OutBackwards", parsed));
    EXPECT_FALSE(ParseEase("", parsed));
}

}  // namespace
}  // namespace engine
