#pragma once
// Engine internal: the inner loops of the software rasteriser, blending a run of
// premultiplied RGBA pixels into a run of target pixels (RGBA bytes). A source pixel is
// first scaled by a per-channel factor (tint and fade: colour times alpha, then alpha), then
// laid over the target ("over": s + d * (1 - s.a)) or added to it (colour only, the target's
// alpha kept). Four pixels at a time with SSE2 on x86-64 and NEON on ARM, plain code
// elsewhere or when built with PICTAVO_PIXEL_PLAIN (cmake -DPICTAVO_PIXEL_VECTOR=OFF); every
// path gives the same bytes. Runs may start at any byte address.

#include <cstdint>

namespace engine {

class PixelSpan {
public:
    // Channel factors 0..255 for a vertex colour with straight alpha.
    struct Factors {
        std::uint8_t f[4];
        bool Identity() const { return f[0] == 255 && f[1] == 255 && f[2] == 255 && f[3] == 255; }
        static Factors FromColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    };

    static void Over(std::uint8_t* dst, const std::uint8_t* src, int count, const Factors& f);
    static void Add(std::uint8_t* dst, const std::uint8_t* src, int count, const Factors& f);
    // One premultiplied colour over (or added to) every pixel of the run.
    static void FillOver(std::uint8_t* dst, const std::uint8_t color[4], int count);
    static void FillAdd(std::uint8_t* dst, const std::uint8_t color[4], int count);

    // The vector code compiled in: "SSE2", "NEON" or "plain".
    static const char* VectorPath();

    // x * y / 255, rounded, for x, y in 0..255.
    static int Mul255(int x, int y) {
        const int t = x * y + 128;
        return (t + (t >> 8)) >> 8;
    }
};

}  // namespace engine
