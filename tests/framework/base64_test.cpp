/*
 * Checks Base64 in both directions against fixed pairs, and that malformed text is refused with an
 * error and an emptied output.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/Base64.h"

namespace {

using framework::Base64;

TEST(Base64Test, EncodesKnownVectorsAndRoundTrips) {
    struct Case {
        std::string plain;
        const char* encoded;
    };
    // The last input contains a zero byte, so its length is given explicitly.
    for (const Case& c :
         {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
          Case{"foob", "Zm9vYg=="}, Case{"fooba", "Zm9vYmE="}, Case{"foobar", "Zm9vYmFy"},
          Case{std::string("\xff\xfe\x00", 3), "//4A"}}) {
        EXPECT_EQ(Base64::Encode(c.plain), c.encoded);
        std::string out;
        std::string error;
        ASSERT_TRUE(Base64::Decode(c.encoded, out, &error)) << error;
        EXPECT_EQ(out, c.plain);
    }
}

TEST(Base64Test, StrictDecodingRefusesBadInput) {
    for (const char* bad :
         {"Zg=", "Zm9v\n", "Zm 9", "Zg==Zg==", "Z===", "Zm9*", "Zh==", "Zm9=Zm9v", "=AAA"}) {
        // The stale content shows that a failed decode clears the output. Among the inputs, "Zh=="
        // is refused for nonzero leftover bits.
        std::string out = "stale";
        std::string error;
        EXPECT_FALSE(Base64::Decode(bad, out, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
        EXPECT_TRUE(out.empty()) << bad;
    }
}

}  // namespace
