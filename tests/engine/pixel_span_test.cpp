// The rasteriser's inner loops run four pixels at a time in SSE2 or NEON and the rest one
// by one. Each run here is checked byte for byte against the blend written out pixel by
// pixel, over run lengths that cover whole vectors, tails and both together, at every byte
// offset a row can start on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/PixelSpan.h"

namespace {

using engine::PixelSpan;

int Mul(int x, int y) {
    return PixelSpan::Mul255(x, y);
}

void ReferenceOver(std::uint8_t* d, const std::uint8_t* s, const std::uint8_t* f) {
    const int a = Mul(s[3], f[3]);
    for (int k = 0; k < 3; ++k)
        d[k] = static_cast<std::uint8_t>(std::min(255, Mul(s[k], f[k]) + Mul(d[k], 255 - a)));
    d[3] = static_cast<std::uint8_t>(a + Mul(d[3], 255 - a));
}

void ReferenceAdd(std::uint8_t* d, const std::uint8_t* s, const std::uint8_t* f) {
    for (int k = 0; k < 3; ++k)
        d[k] = static_cast<std::uint8_t>(std::min(255, d[k] + Mul(s[k], f[k])));
}

// Premultiplied pixels (no channel above alpha), with opaque, clear and bright runs mixed in
// so that the saturating paths are taken.
std::vector<std::uint8_t> Pixels(std::mt19937& rng, int count) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(count) * 4);
    for (int i = 0; i < count; ++i) {
        const int kind = static_cast<int>(rng() % 4);
        const int a = kind == 0 ? 255 : kind == 1 ? 0 : static_cast<int>(rng() % 256);
        for (int k = 0; k < 3; ++k)
            px[i * 4 + k] = static_cast<std::uint8_t>(kind == 3 ? a : rng() % (a + 1));
        px[i * 4 + 3] = static_cast<std::uint8_t>(a);
    }
    return px;
}

enum class Op { Over, Add, FillOver, FillAdd };

struct Case {
    const char* name;
    Op op;
    PixelSpan::Factors factors;
};

TEST(PixelSpan, VectorLoopsGiveTheBytesOfThePlainBlend) {
    const Case cases[] = {
        {"over, untinted", Op::Over, {{255, 255, 255, 255}}},
        {"over, tinted and faded", Op::Over, PixelSpan::Factors::FromColor(200, 90, 255, 170)},
        {"over, faded out", Op::Over, {{0, 0, 0, 0}}},
        {"add, tinted", Op::Add, PixelSpan::Factors::FromColor(255, 204, 153, 178)},
        {"add, untinted", Op::Add, {{255, 255, 255, 255}}},
        {"fill over, translucent", Op::FillOver, {{60, 120, 30, 140}}},
        {"fill over, opaque", Op::FillOver, {{10, 200, 90, 255}}},
        {"fill add", Op::FillAdd, {{90, 0, 250, 200}}},
    };
    std::mt19937 rng(1234);
    for (const Case& c : cases) {
        for (int count : {0, 1, 3, 4, 5, 7, 8, 9, 16, 19, 64}) {
            for (int offset = 0; offset < 4; ++offset) {
                const auto src = Pixels(rng, count);
                // Spare bytes either side: a vector store past the run shows up as changed.
                auto dst = Pixels(rng, count + 2);
                std::uint8_t* run = dst.data() + offset;
                auto expected = dst;
                std::uint8_t* want = expected.data() + offset;
                const std::uint8_t* colour = c.factors.f;
                static constexpr std::uint8_t kOne[4] = {255, 255, 255, 255};
                for (int i = 0; i < count; ++i) {
                    switch (c.op) {
                        case Op::Over: ReferenceOver(want + i * 4, src.data() + i * 4, colour); break;
                        case Op::Add: ReferenceAdd(want + i * 4, src.data() + i * 4, colour); break;
                        case Op::FillOver: ReferenceOver(want + i * 4, colour, kOne); break;
                        case Op::FillAdd: ReferenceAdd(want + i * 4, colour, kOne); break;
                    }
                }
                switch (c.op) {
                    case Op::Over: PixelSpan::Over(run, src.data(), count, c.factors); break;
                    case Op::Add: PixelSpan::Add(run, src.data(), count, c.factors); break;
                    case Op::FillOver: PixelSpan::FillOver(run, colour, count); break;
                    case Op::FillAdd: PixelSpan::FillAdd(run, colour, count); break;
                }
                ASSERT_EQ(dst, expected) << c.name << ", " << count << " pixels at byte offset "
                                         << offset << " (" << PixelSpan::VectorPath() << ")";
            }
        }
    }
}

// A build that quietly fell back to the plain loops would pass the test above while the
// phone draws every frame four times slower.
TEST(PixelSpan, TheProcessorsVectorCodeIsBuiltIn) {
#if defined(PICTAVO_PIXEL_PLAIN)
    GTEST_SKIP() << "built with the plain loops only";
#elif defined(__x86_64__)
    EXPECT_EQ(std::string(PixelSpan::VectorPath()), "SSE2");
#elif defined(__aarch64__)
    EXPECT_EQ(std::string(PixelSpan::VectorPath()), "NEON");
#else
    GTEST_SKIP() << "no vector code expected on this processor";
#endif
}

}  // namespace
