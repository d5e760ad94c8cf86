/*
 * Turns hex text into a Colour with channels in 0..1, and blends two colours channel by channel,
 * alpha included.
 */
#include "uiart/Colour.h"

namespace uiart {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Colour Colour::Hex(std::string_view text) {
    const Colour invalid{1, 0, 1, 1};
    if (!text.empty() && text[0] == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return invalid;
    // Alpha starts at 1, so six digits give an opaque colour.
    double channels[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < text.size() / 2; ++i) {
        const int hi = HexDigit(text[2 * i]);
        const int lo = HexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return invalid;
        // For example, "C5" is 12 * 16 + 5 = 197, stored as about 0.773.
        channels[i] = (hi * 16 + lo) / 255.0;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

// t is not clamped, so values outside 0..1 extrapolate.
Colour Colour::Mix(const Colour& other, double t) const {
    return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t,
            a + (other.a - a) * t};
}

}  // namespace uiart
