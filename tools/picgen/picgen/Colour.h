#pragma once
#include <cstdint>
#include <string>

namespace picgen {

// An opaque-or-translucent colour with channels in 0..1, plus the few colour operations
// the illustrations use for shading (darker outlines, lighter highlights, hue shifts).
struct Colour {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double a = 1.0;

    static Colour Hex(uint32_t rgb, double alpha = 1.0);
    static Colour Hsv(double hueDegrees, double saturation, double value, double alpha = 1.0);

    Colour Darker(double amount) const;
    Colour Lighter(double amount) const;
    Colour WithAlpha(double alpha) const;
    Colour Mix(const Colour& other, double t) const;
    // The same colour turned round the colour wheel, keeping its lightness and saturation.
    Colour HueShifted(double degrees) const;
    double Hue() const;
    double Luma() const;
};

}  // namespace picgen
