// Keyframe clips: parsing errors name the track and key, sampling holds the ends and
// follows each segment's ease.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/AnimationClip.h"

namespace {

using engine::AnimationClip;
using engine::AnimProperty;

// On a parse failure this records the error and returns an empty clip, so the calling test goes on
// running. Text that is not JSON at all makes nlohmann's parse throw instead.
AnimationClip Parse(const char* text) {
    std::string error;
    auto clip = AnimationClip::FromJson("Spot", nlohmann::json::parse(text), error);
    EXPECT_TRUE(clip.has_value()) << error;
    return clip.value_or(AnimationClip{});
}

TEST(WidgetClip, SamplesHoldEndsAndInterpolateSegments) {
    const auto clip = Parse(R"({"tracks": [
        {"property": "scale", "keys": [[0.1, 0.5], [0.3, [1.5, 1.0]], [0.5, 1]]},
        {"path": "Ring", "property": "alpha", "ease": "step", "keys": [[0, 0], [0.2, 1]]},
        {"path": "Star", "property": "active", "keys": [[0, false], [0.4, true]]}
    ]})");
    // Has to be an ASSERT: the lines below index the tracks and would read past the end of an
    // empty clip.
    ASSERT_EQ(clip.tracks.size(), 3u);
    // The length is the latest key time among the tracks, here 0.5 from the scale track against
    // 0.2 and 0.4.
    EXPECT_FLOAT_EQ(clip.Length(), 0.5f);
    const auto& scale = clip.tracks[0];
    EXPECT_FLOAT_EQ(scale.Sample(0.0f)[0], 0.5f);  // before the first key
    EXPECT_FLOAT_EQ(scale.Sample(0.2f)[0], 1.0f);  // halfway 0.5 -> 1.5
    // A single number sets both axes and a pair sets them apart, so y goes from 0.5 to 1.0 and is
    // 0.75 half way.
    EXPECT_FLOAT_EQ(scale.Sample(0.2f)[1], 0.75f);
    EXPECT_FLOAT_EQ(scale.Sample(9.0f)[0], 1.0f);  // after the last key
    EXPECT_FLOAT_EQ(clip.tracks[1].Sample(0.19f)[0], 0.0f);
    // A step track keeps the old value right up to the next key and takes the new one exactly at
    // its time.
    EXPECT_FLOAT_EQ(clip.tracks[1].Sample(0.2f)[0], 1.0f);
    // Active tracks step even without an explicit ease.
    EXPECT_FLOAT_EQ(clip.tracks[2].Sample(0.39f)[0], 0.0f);
    EXPECT_FLOAT_EQ(clip.tracks[2].Sample(0.4f)[0], 1.0f);
}

TEST(WidgetClip, PerKeyEaseOverridesTrackEase) {
    // An ease on a key governs the segment that starts there, and the segment after it falls back
    // to the track's ease.
    const auto clip = Parse(R"({"tracks": [
        {"property": "rotation", "keys": [[0, 0, "smooth"], [1, 100], [2, 200]]}
    ]})");
    const auto& track = clip.tracks[0];
    // Smoothstep is t * t * (3 - 2t): 0.0625 x 2.5, scaled by the 100 degrees of the segment.
    EXPECT_NEAR(track.Sample(0.25f)[0], 15.625f, 1e-3);  // smoothstep(0.25) = 0.15625
    EXPECT_NEAR(track.Sample(1.5f)[0], 150.0f, 1e-3);    // second segment is linear
}

TEST(WidgetClip, ErrorsNameTrackAndProblem) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // The texts are all valid JSON, so it is FromJson that must refuse them. A misspelt field is
    // an error and is not skipped, and 2.5 rounds are not cut down to 2. The largest loop count is
    // 2^64 - 1, which JSON can carry but an int cannot.
    const Case cases[] = {
        {R"({"tracks": [{"property": "wobble", "keys": [[0, 1]]}]})",
         "unknown property \"wobble\""},
        {R"({"tracks": [{"path": "Ring", "property": "alpha", "keys": [[0, "x"]]}]})",
         "track 0 (Ring/alpha): key 0: value: expected a number"},
        {R"({"tracks": [{"property": "alpha", "keys": [[1, 0], [0.5, 1]]}]})",
         "key 1: times must not decrease"},
        {R"({"tracks": [{"property": "color", "keys": [[0, "#12"]]}]})", "expected a colour"},
        {R"({"tracks": [{"property": "alpha", "keys": []}]})", "non-empty \"keys\""},
        {R"({"tracks": [], "lop": true})", "unknown field \"lop\""},
        {R"({"tracks": [{"property": "alpha", "ease": "bouncy", "keys": [[0, 1]]}]})",
         "unknown ease \"bouncy\""},
        {R"({"loops": 3, "tracks": []})", "only a clip with \"loop\": true"},
        {R"({"loop": true, "loops": 0, "tracks": []})", "a whole number from 1 to 10000"},
        {R"({"loop": true, "loops": 2.5, "tracks": []})", "a whole number"},
        {R"({"loop": true, "loops": 18446744073709551615, "tracks": []})", "a whole number"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a message left by an earlier one cannot satisfy the search
        // below.
        std::string error;
        const auto clip = AnimationClip::FromJson("X", nlohmann::json::parse(c.json), error);
        EXPECT_FALSE(clip.has_value()) << c.json;
        // Looks for a part of the message, which leaves the wording around it free to change.
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
    }
}

}  // namespace
