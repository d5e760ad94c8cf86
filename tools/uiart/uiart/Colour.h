#pragma once
#include <string_view>

namespace uiart {

// One straight-alpha colour with channels in 0..1, the unit every painter works in.
struct Colour {
    double r = 0, g = 0, b = 0, a = 1;

    // "#RRGGBB" or "#RRGGBBAA"; anything unreadable gives opaque magenta so it shows.
    static Colour Hex(std::string_view text);

    Colour WithAlpha(double alpha) const { return {r, g, b, alpha}; }
    // Linear blend towards `other` by t (0 keeps this colour).
    Colour Mix(const Colour& other, double t) const;
    Colour Lighter(double t) const { return Mix({1, 1, 1, a}, t); }
    Colour Darker(double t) const { return Mix({0, 0, 0, a}, t); }
    bool operator==(const Colour&) const = default;
};

}  // namespace uiart
