/*
 * Checks gzip packing and unpacking on strings: round trips, several members in one input, damaged
 * input and the limit on output size. A failed Decompress returns false, empties the output and
 * fills in the error text.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/GZip.h"

namespace {

using framework::GZip;

TEST(GZipTest, RoundTripsAndReadsConcatenatedMembers) {
    std::string big;
    // The 20000 short records make 468890 bytes of repetitive text, which must later pack into
    // less than a quarter, about 117 KB.
    for (int i = 0; i < 20000; ++i) big += "{\"cmd\":\"time\",\"n\":" + std::to_string(i) + "}";
    for (const std::string& data :
         {std::string(), std::string("a"), std::string("\0\xff\x01", 3), big}) {
        const std::string packed = GZip::Compress(data);
        // A gzip member has at least a 10-byte header and an 8-byte trailer, even for empty data.
        ASSERT_GE(packed.size(), 18u);
        EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x1f);  // gzip magic
        EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0x8b);
        std::string out;
        std::string error;
        ASSERT_TRUE(GZip::Decompress(packed, out, &error)) << error;
        EXPECT_EQ(out, data);
    }
    std::string out;
    ASSERT_TRUE(GZip::Decompress(GZip::Compress("ab") + GZip::Compress("cd"), out));
    EXPECT_EQ(out, "abcd");
    EXPECT_LT(GZip::Compress(big).size(), big.size() / 4);
}

TEST(GZipTest, RefusesBadInput) {
    const std::string packed = GZip::Compress("hello hello hello hello");
    std::string corrupt = packed;
    // The last eight bytes are the checksum and then the length, so this index is the third byte
    // of the checksum.
    corrupt[corrupt.size() - 6] ^= 0x55;  // CRC32 of the trailer
    struct Case {
        const char* name;
        std::string data;
    };
    for (const Case& c :
         {Case{"empty", ""}, Case{"not gzip", "plain text, not compressed"},
          Case{"truncated", packed.substr(0, packed.size() - 4)}, Case{"bad checksum", corrupt},
          Case{"trailing garbage", packed + "xyz"}}) {
        // The old content shows whether a failure really clears the output.
        std::string out = "stale";
        std::string error;
        EXPECT_FALSE(GZip::Decompress(c.data, out, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_TRUE(out.empty()) << c.name;
    }
    std::string out;
    std::string error;
    EXPECT_FALSE(GZip::Decompress(GZip::Compress(std::string(1 << 20, 'z')), out, &error, 1000));
    EXPECT_NE(error.find("expands beyond"), std::string::npos);
}

TEST(GZipTest, ABombIsRefusedWithoutTheOutputEverGrowingPastTheCap) {
    // 4 MiB of one byte pack into a few KB; the cap is 3 MiB.
    constexpr std::size_t kCap = 3u << 20;
    const std::string bomb = GZip::Compress(std::string(4u << 20, 'z'), 9);
    std::string out;
    std::string error;
    EXPECT_FALSE(GZip::Decompress(bomb, out, &error, kCap));
    EXPECT_NE(error.find("expands beyond 3145728 bytes"), std::string::npos) << error;
    // Capacity reveals how far the buffer was grown, even though the output itself is discarded.
    EXPECT_LE(out.capacity(), kCap);
    // Output just under the cap is held in exactly its own size.
    const std::string fits = GZip::Compress(std::string(kCap - 1, 'y'), 9);
    ASSERT_TRUE(GZip::Decompress(fits, out, &error, kCap)) << error;
    EXPECT_EQ(out.size(), kCap - 1);
    // Growth by plain doubling could step from 2 MiB to 4 MiB and overshoot the cap, although the
    // text fits.
    EXPECT_LE(out.capacity(), kCap);
}

}  // namespace
