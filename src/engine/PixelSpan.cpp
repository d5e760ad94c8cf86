#include "engine/PixelSpan.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

void OverPixel(std::uint8_t* d, const std::uint8_t* s, const std::uint8_t* f) {
    const int a = PixelSpan::Mul255(s[3], f[3]);
    if (a == 0) return;
    const int inv = 255 - a;
    for (int k = 0; k < 3; ++k)
        d[k] = static_cast<std::uint8_t>(
            std::min(255, PixelSpan::Mul255(s[k], f[k]) + PixelSpan::Mul255(d[k], inv)));
    d[3] = static_cast<std::uint8_t>(a + PixelSpan::Mul255(d[3], inv));
}

void AddPixel(std::uint8_t* d, const std::uint8_t* s, const std::uint8_t* f) {
    for (int k = 0; k < 3; ++k) {
        d[k] = static_cast<std::uint8_t>(std::min(255, d[k] + PixelSpan::Mul255(s[k], f[k])));
    }
}

#if defined(__SSE2__)
// x / 255 rounded, for 16-bit lanes holding products of two bytes.
__m128i Div255(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

__m128i FactorLanes(const std::uint8_t* f) {
    return _mm_setr_epi16(f[0], f[1], f[2], f[3], f[0], f[1], f[2], f[3]);
}

// Two pixels (16-bit lanes): s + d * (255 - s.a) / 255.
__m128i OverLanes(__m128i s, __m128i d) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return _mm_add_epi16(s, Div255(_mm_mullo_epi16(d, inv)));
}
#endif

}  // namespace

PixelSpan::Factors PixelSpan::Factors::FromColor(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                                 std::uint8_t a) {
    return Factors{{static_cast<std::uint8_t>(Mul255(r, a)),
                    static_cast<std::uint8_t>(Mul255(g, a)),
                    static_cast<std::uint8_t>(Mul255(b, a)), a}};
}

void PixelSpan::Over(std::uint8_t* dst, const std::uint8_t* src, int count, const Factors& f) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i fv = FactorLanes(f.f);
    const bool identity = f.Identity();
    for (; i + 4 <= count; i += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
        __m128i* dp = reinterpret_cast<__m128i*>(dst + i * 4);
        const __m128i dv = _mm_loadu_si128(dp);
        __m128i slo = _mm_unpacklo_epi8(sv, zero), shi = _mm_unpackhi_epi8(sv, zero);
        if (!identity) {
            slo = Div255(_mm_mullo_epi16(slo, fv));
            shi = Div255(_mm_mullo_epi16(shi, fv));
        }
        const __m128i lo = OverLanes(slo, _mm_unpacklo_epi8(dv, zero));
        const __m128i hi = OverLanes(shi, _mm_unpackhi_epi8(dv, zero));
        _mm_storeu_si128(dp, _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < count; ++i) OverPixel(dst + i * 4, src + i * 4, f.f);
}

void PixelSpan::Add(std::uint8_t* dst, const std::uint8_t* src, int count, const Factors& f) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // The alpha factor 0 keeps the target's alpha.
    const std::uint8_t colourOnly[4] = {f.f[0], f.f[1], f.f[2], 0};
    const __m128i fv = FactorLanes(colourOnly);
    for (; i + 4 <= count; i += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
        __m128i* dp = reinterpret_cast<__m128i*>(dst + i * 4);
        const __m128i slo = Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(sv, zero), fv));
        const __m128i shi = Div255(_mm_mullo_epi16(_mm_unpackhi_epi8(sv, zero), fv));
        _mm_storeu_si128(dp, _mm_adds_epu8(_mm_loadu_si128(dp), _mm_packus_epi16(slo, shi)));
    }
#endif
    for (; i < count; ++i) AddPixel(dst + i * 4, src + i * 4, f.f);
}

void PixelSpan::FillOver(std::uint8_t* dst, const std::uint8_t color[4], int count) {
    if (color[3] == 0) return;
    if (color[3] == 255) {
        std::uint32_t packed;
        std::memcpy(&packed, color, 4);
        std::fill_n(reinterpret_cast<std::uint32_t*>(dst), count, packed);
        return;
    }
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i s = FactorLanes(color);
    for (; i + 4 <= count; i += 4) {
        __m128i* dp = reinterpret_cast<__m128i*>(dst + i * 4);
        const __m128i dv = _mm_loadu_si128(dp);
        const __m128i lo = OverLanes(s, _mm_unpacklo_epi8(dv, zero));
        const __m128i hi = OverLanes(s, _mm_unpackhi_epi8(dv, zero));
        _mm_storeu_si128(dp, _mm_packus_epi16(lo, hi));
    }
#endif
    static constexpr std::uint8_t kOne[4] = {255, 255, 255, 255};
    for (; i < count; ++i) OverPixel(dst + i * 4, color, kOne);
}

void PixelSpan::FillAdd(std::uint8_t* dst, const std::uint8_t color[4], int count) {
    static constexpr std::uint8_t kOne[4] = {255, 255, 255, 255};
    for (int i = 0; i < count; ++i) AddPixel(dst + i * 4, color, kOne);
}

}  // namespace engine
