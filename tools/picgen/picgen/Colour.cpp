/*
 * Builds colours from packed RGB or hue, saturation and value, and derives shades without changing
 * the source colour. HueShifted breaks a colour down, with Hue supplying the angle, and rebuilds
 * it through Hsv; alpha passes through the shading operations untouched.
 */
#include "picgen/Colour.h"

#include <algorithm>
#include <cmath>

namespace picgen {

Colour Colour::Hex(uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

Colour Colour::Hsv(double hueDegrees, double saturation, double value, double alpha) {
    double h = std::fmod(hueDegrees, 360.0);
    // std::fmod keeps the sign of its input, so -30 must become 330 before a sector is picked.
    if (h < 0) h += 360.0;
    double c = value * saturation;
    double x = c * (1.0 - std::fabs(std::fmod(h / 60.0, 2.0) - 1.0));
    double m = value - c;
    double r = 0, g = 0, b = 0;
    if (h < 60) {
        r = c, g = x;
    } else if (h < 120) {
        r = x, g = c;
    } else if (h < 180) {
        g = c, b = x;
    } else if (h < 240) {
        g = x, b = c;
    } else if (h < 300) {
        r = x, b = c;
    } else {
        r = c, b = x;
    }
    return {r + m, g + m, b + m, alpha};
}

Colour Colour::Darker(double amount) const {
    double k = 1.0 - amount;
    // Darken towards a cooler shade so shadows do not look muddy.
    return {r * k, g * k, std::min(1.0, b * k + 0.04 * amount), a};
}

Colour Colour::Lighter(double amount) const {
    return {r + (1.0 - r) * amount, g + (1.0 - g) * amount, b + (1.0 - b) * amount, a};
}

Colour Colour::WithAlpha(double alpha) const {
    return {r, g, b, alpha};
}

Colour Colour::Mix(const Colour& o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

double Colour::Hue() const {
    double mx = std::max({r, g, b});
    double mn = std::min({r, g, b});
    double d = mx - mn;
    if (d <= 1e-9) return 0.0;
    double h;
    if (mx == r) {
        // Negative when blue exceeds green: (1, 0, 0.5) gives -0.5, hence -30 degrees, which the
        // return wraps to 330.
        h = std::fmod((g - b) / d, 6.0);
    } else if (mx == g) {
        h = (b - r) / d + 2.0;
    } else {
        h = (r - g) / d + 4.0;
    }
    h *= 60.0;
    return h < 0 ? h + 360.0 : h;
}

Colour Colour::HueShifted(double degrees) const {
    double mx = std::max({r, g, b});
    double mn = std::min({r, g, b});
    double s = mx <= 1e-9 ? 0.0 : (mx - mn) / mx;
    // A grey has no hue to turn: give it some colour so the change is still visible.
    if (s < 0.25) s = 0.55;
    // Near-black would hide a new hue, so value is raised to at least 0.35. Grey 0.5 turned by 120
    // degrees becomes (0.225, 0.5, 0.225).
    double v = std::max(mx, 0.35);
    return Hsv(Hue() + degrees, s, v, a);
}

double Colour::Luma() const {
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

}  // namespace picgen
