/*
 * Blends runs of premultiplied RGBA pixels into a target, either laid over it or added to it.
 * Over, Add and FillOver work on groups of four pixels in the vector path chosen at compile time,
 * then hand the zero to three left over to the scalar helpers, which do the whole run in a plain
 * build. The lane helpers widen bytes to 16 bits so that products fit, and narrow them again with
 * saturation. Scalar and vector code share the same rounding, so a pixel's result does not depend
 * on where it falls in the run.
 */
#include "engine/PixelSpan.h"

#include <algorithm>
#include <cstring>

#if !defined(PICTAVO_PIXEL_PLAIN) && defined(__SSE2__)
// The conditions exclude each other, so at most one vector path is compiled in.
#define PICTAVO_PIXEL_SSE2 1
#include <emmintrin.h>
#elif !defined(PICTAVO_PIXEL_PLAIN) && defined(__ARM_NEON)
#define PICTAVO_PIXEL_NEON 1
#include <arm_neon.h>
#endif

namespace engine {
namespace {

// Scales the source by the factors, then lays it over the target. With source colour and alpha
// 128, factors of 255 and a target of 200, the target keeps 200 * 127 / 255, rounded to 100, and
// the result is 228.
void OverPixel(std::uint8_t* d, const std::uint8_t* s, const std::uint8_t* f) {
    const int a = PixelSpan::Mul255(s[3], f[3]);
    // In premultiplied data no colour exceeds its alpha, so a scaled alpha of 0 means there is no
    // colour to add either.
    if (a == 0) return;
    const int inv = 255 - a;
    for (int k = 0; k < 3; ++k)
        d[k] = static_cast<std::uint8_t>(
            std::min(255, PixelSpan::Mul255(s[k], f[k]) + PixelSpan::Mul255(d[k], inv)));
    // Needs no clamp: the target's share is at most 255 - a, so the sum cannot pass 255.
    d[3] = static_cast<std::uint8_t>(a + PixelSpan::Mul255(d[3], inv));
}

// Leaves d[3] untouched, since adding light must not change the target's coverage.
void AddPixel(std::uint8_t* d, const std::uint8_t* s, const std::uint8_t* f) {
    for (int k = 0; k < 3; ++k) {
        d[k] = static_cast<std::uint8_t>(std::min(255, d[k] + PixelSpan::Mul255(s[k], f[k])));
    }
}

#if defined(PICTAVO_PIXEL_SSE2)
// x / 255 rounded, for 16-bit lanes holding products of two bytes.
__m128i Div255(__m128i x) {
    // The largest product, 65025, becomes 65153 here and 65407 after the next addition, so
    // unsigned 16-bit lanes never wrap.
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Repeats the four channel values so that one register covers two pixels.
__m128i FactorLanes(const std::uint8_t* f) {
    return _mm_setr_epi16(f[0], f[1], f[2], f[3], f[0], f[1], f[2], f[3]);
}

// Two pixels (16-bit lanes): s + d * (255 - s.a) / 255.
__m128i OverLanes(__m128i s, __m128i d) {
    // Selector 0xFF copies lane 3, the alpha, across all four lanes of each half, and each half
    // holds one pixel.
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), a);
    // The sum may exceed 255 when a colour is larger than its alpha. It is left unclamped here
    // because the caller's narrowing step saturates.
    return _mm_add_epi16(s, Div255(_mm_mullo_epi16(d, inv)));
}
#elif defined(PICTAVO_PIXEL_NEON)
// The same lane arithmetic as the SSE2 code above, in NEON (AArch64 and 32-bit ARM):
// products of two bytes in 16-bit lanes, divided by 255 with rounding.
uint16x8_t Div255(uint16x8_t x) {
    x = vaddq_u16(x, vdupq_n_u16(128));
    return vshrq_n_u16(vaddq_u16(x, vshrq_n_u16(x, 8)), 8);
}

uint16x8_t FactorLanes(const std::uint8_t* f) {
    const std::uint16_t lanes[8] = {f[0], f[1], f[2], f[3], f[0], f[1], f[2], f[3]};
    return vld1q_u16(lanes);
}

// Two pixels (16-bit lanes): s + d * (255 - s.a) / 255.
uint16x8_t OverLanes(uint16x8_t s, uint16x8_t d) {
    // Lane 3 of each half is that pixel's alpha, spread over its four channels.
    const uint16x8_t a = vcombine_u16(vdup_lane_u16(vget_low_u16(s), 3),
                                      vdup_lane_u16(vget_high_u16(s), 3));
    const uint16x8_t inv = vsubq_u16(vdupq_n_u16(255), a);
    return vaddq_u16(s, Div255(vmulq_u16(d, inv)));
}

// Four pixels back to bytes, each lane clamped to 255 (the sums of "over" reach 510).
uint8x16_t Narrow(uint16x8_t lo, uint16x8_t hi) {
    return vcombine_u8(vqmovn_u16(lo), vqmovn_u16(hi));
}
#endif

}  // namespace

const char* PixelSpan::VectorPath() {
#if defined(PICTAVO_PIXEL_SSE2)
    // Follows the same macros as the loops below, so the name matches the code that really runs.
    return "SSE2";
#elif defined(PICTAVO_PIXEL_NEON)
    return "NEON";
#else
    return "plain";
#endif
}

PixelSpan::Factors PixelSpan::Factors::FromColor(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                                 std::uint8_t a) {
    // Source pixels are already premultiplied, so fading them must scale colour as well as alpha.
    // Green 128 with alpha 128 gives a factor of 64.
    return Factors{{static_cast<std::uint8_t>(Mul255(r, a)),
                    static_cast<std::uint8_t>(Mul255(g, a)),
                    static_cast<std::uint8_t>(Mul255(b, a)), a}};
}

void PixelSpan::Over(std::uint8_t* dst, const std::uint8_t* src, int count, const Factors& f) {
    int i = 0;
#if defined(PICTAVO_PIXEL_SSE2)
    const __m128i zero = _mm_setzero_si128();
    const __m128i fv = FactorLanes(f.f);
    // Multiplying by 255 and dividing by 255 returns the same byte, so skipping the factors
    // changes speed but not the result.
    const bool identity = f.Identity();
    // A run of 10 takes two rounds here and leaves i at 8 for the scalar loop. A count of 0 or
    // less enters neither loop.
    for (; i + 4 <= count; i += 4) {
        // Loads and stores are the unaligned kind because a run may start at any address.
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
        __m128i* dp = reinterpret_cast<__m128i*>(dst + i * 4);
        const __m128i dv = _mm_loadu_si128(dp);
        // Interleaving with zero widens bytes to 16-bit lanes: pixels 0 and 1 in the low half, 2
        // and 3 in the high half.
        __m128i slo = _mm_unpacklo_epi8(sv, zero), shi = _mm_unpackhi_epi8(sv, zero);
        if (!identity) {
            slo = Div255(_mm_mullo_epi16(slo, fv));
            shi = Div255(_mm_mullo_epi16(shi, fv));
        }
        const __m128i lo = OverLanes(slo, _mm_unpacklo_epi8(dv, zero));
        const __m128i hi = OverLanes(shi, _mm_unpackhi_epi8(dv, zero));
        // Packing saturates to 0..255, which does the work of the std::min in OverPixel.
        _mm_storeu_si128(dp, _mm_packus_epi16(lo, hi));
    }
#elif defined(PICTAVO_PIXEL_NEON)
    const uint16x8_t fv = FactorLanes(f.f);
    const bool identity = f.Identity();
    for (; i + 4 <= count; i += 4) {
        const uint8x16_t sv = vld1q_u8(src + i * 4);
        std::uint8_t* dp = dst + i * 4;
        const uint8x16_t dv = vld1q_u8(dp);
        uint16x8_t slo = vmovl_u8(vget_low_u8(sv)), shi = vmovl_u8(vget_high_u8(sv));
        if (!identity) {
            slo = Div255(vmulq_u16(slo, fv));
            shi = Div255(vmulq_u16(shi, fv));
        }
        const uint16x8_t lo = OverLanes(slo, vmovl_u8(vget_low_u8(dv)));
        const uint16x8_t hi = OverLanes(shi, vmovl_u8(vget_high_u8(dv)));
        vst1q_u8(dp, Narrow(lo, hi));
    }
#endif
    // Picks up at the i the vector loop reached, or at 0 in a plain build.
    for (; i < count; ++i) OverPixel(dst + i * 4, src + i * 4, f.f);
}

void PixelSpan::Add(std::uint8_t* dst, const std::uint8_t* src, int count, const Factors& f) {
    int i = 0;
#if defined(PICTAVO_PIXEL_SSE2)
    const __m128i zero = _mm_setzero_si128();
    // The alpha factor 0 keeps the target's alpha.
    const std::uint8_t colourOnly[4] = {f.f[0], f.f[1], f.f[2], 0};
    const __m128i fv = FactorLanes(colourOnly);
    for (; i + 4 <= count; i += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
        __m128i* dp = reinterpret_cast<__m128i*>(dst + i * 4);
        const __m128i slo = Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(sv, zero), fv));
        const __m128i shi = Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(sv, zero), fv));
        // The saturating byte addition matches the clamp in AddPixel, and the zeroed alpha lanes
        // add nothing to the target's alpha.
        _mm_storeu_si128(dp, _mm_adds_epu8(_mm_loadu_si128(dp), _mm_packus_epi16(slo, shi)));
    }
#elif defined(PICTAVO_PIXEL_NEON)
    const std::uint8_t colourOnly[4] = {f.f[0], f.f[1], f.f[2], 0};
    const uint16x8_t fv = FactorLanes(colourOnly);
    for (; i + 4 <= count; i += 4) {
        const uint8x16_t sv = vld1q_u8(src + i * 4);
        std::uint8_t* dp = dst + i * 4;
        const uint16x8_t slo = Div255(vmulq_u16(vmovl_u8(vget_low_u8(sv)), fv));
        const uint16x8_t shi = Div255(vmulq_u16(vmovl_u8(vget_high_u8(sv)), fv));
        vst1q_u8(dp, vqaddq_u8(vld1q_u8(dp), Narrow(slo, shi)));
    }
#endif
    for (; i < count; ++i) AddPixel(dst + i * 4, src + i * 4, f.f);
}

void PixelSpan::FillOver(std::uint8_t* dst, const std::uint8_t color[4], int count) {
    if (color[3] == 0) return;
    // At alpha 255 nothing of the target remains, so the blend reduces to a copy.
    if (color[3] == 255) {
        // Rows of a frame need not start on a 4-byte boundary: byte copies, which the
        // compiler turns into wide stores where the processor allows them.
        for (int i = 0; i < count; ++i) std::memcpy(dst + i * 4, color, 4);
        return;
    }
    int i = 0;
#if defined(PICTAVO_PIXEL_SSE2)
    const __m128i zero = _mm_setzero_si128();
    // The colour is already premultiplied and takes no factor, so its widened lanes serve directly
    // as the source of both pixel pairs.
    const __m128i s = FactorLanes(color);
    for (; i + 4 <= count; i += 4) {
        __m128i* dp = reinterpret_cast<__m128i*>(dst + i * 4);
        const __m128i dv = _mm_loadu_si128(dp);
        const __m128i lo = OverLanes(s, _mm_unpacklo_epi8(dv, zero));
        const __m128i hi = OverLanes(s, _mm_unpackhi_epi8(dv, zero));
        _mm_storeu_si128(dp, _mm_packus_epi16(lo, hi));
    }
#elif defined(PICTAVO_PIXEL_NEON)
    const uint16x8_t s = FactorLanes(color);
    for (; i + 4 <= count; i += 4) {
        std::uint8_t* dp = dst + i * 4;
        const uint8x16_t dv = vld1q_u8(dp);
        const uint16x8_t lo = OverLanes(s, vmovl_u8(vget_low_u8(dv)));
        const uint16x8_t hi = OverLanes(s, vmovl_u8(vget_high_u8(dv)));
        vst1q_u8(dp, Narrow(lo, hi));
    }
#endif
    // Factors of 255 make OverPixel use the colour unchanged.
    static constexpr std::uint8_t kOne[4] = {255, 255, 255, 255};
    for (; i < count; ++i) OverPixel(dst + i * 4, color, kOne);
}

// Unlike FillOver there is no early return on alpha: a colour with alpha 0 still brightens the
// target, because only its colour channels count.
void PixelSpan::FillAdd(std::uint8_t* dst, const std::uint8_t color[4], int count) {
    static constexpr std::uint8_t kOne[4] = {255, 255, 255, 255};
    for (int i = 0; i < count; ++i) AddPixel(dst + i * 4, color, kOne);
}

}  // namespace engine
