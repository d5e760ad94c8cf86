#include "picgen/ColourVision.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace picgen {

namespace {

// Machado, Oliveira & Fernandes, "A Physiologically-based Model for Simulation of Color
// Vision Deficiency", IEEE TVCG 15(6), 2009: the severity 1.0 matrices of the paper's
// table for protanopia, deuteranopia and tritanopia. They act on linear RGB, so pixels are
// linearised before and re-encoded after.
using Matrix = std::array<std::array<double, 3>, 3>;
constexpr Matrix kProtanopia = {{{0.152286, 1.052583, -0.204868},
                                 {0.114503, 0.786281, 0.099216},
                                 {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia = {{{0.367322, 0.860646, -0.227968},
                                   {0.280085, 0.672501, 0.047413},
                                   {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia = {{{1.255528, -0.076749, -0.178779},
                                 {-0.078411, 0.930809, 0.147602},
                                 {0.004733, 0.691367, 0.303900}}};

// sRGB transfer curve (IEC 61966-2-1).
double ToLinear(double v) {
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
double FromLinear(double v) {
    v = std::clamp(v, 0.0, 1.0);
    return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
}

const std::array<double, 256>& LinearTable() {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i) t[i] = ToLinear(i / 255.0);
        return t;
    }();
    return table;
}

// CIE 1976 L* of a relative luminance 0..1 (white point Y = 1).
double LStar(double y) {
    y = std::clamp(y, 0.0, 1.0);
    constexpr double kEpsilon = 216.0 / 24389.0, kKappa = 24389.0 / 27.0;
    return y > kEpsilon ? 116.0 * std::cbrt(y) - 16.0 : kKappa * y;
}

const Matrix* MatrixOf(Vision vision) {
    switch (vision) {
        case Vision::Protanopia:
            return &kProtanopia;
        case Vision::Deuteranopia:
            return &kDeuteranopia;
        case Vision::Tritanopia:
            return &kTritanopia;
        default:
            return nullptr;
    }
}

// Linear RGB of the pixel as seen with `vision`, each channel clamped to 0..1 (a dichromat
// sees no colour outside the display's gamut either). Grey and normal vision see it as is.
std::array<double, 3> SeenLinear(Vision vision, const uint8_t* rgb) {
    const auto& lin = LinearTable();
    std::array<double, 3> c = {lin[rgb[0]], lin[rgb[1]], lin[rgb[2]]};
    const Matrix* m = MatrixOf(vision);
    if (!m) return c;
    std::array<double, 3> out{};
    for (int i = 0; i < 3; ++i) {
        out[i] = std::clamp((*m)[i][0] * c[0] + (*m)[i][1] * c[1] + (*m)[i][2] * c[2], 0.0, 1.0);
    }
    return out;
}

// Rec. 709 / sRGB luminance weights of linear RGB.
double Luminance(const std::array<double, 3>& c) {
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
}

}  // namespace

const char* ColourVision::ToString(Vision vision) {
    switch (vision) {
        case Vision::Normal:
            return "normal";
        case Vision::Protanopia:
            return "protanopia";
        case Vision::Deuteranopia:
            return "deuteranopia";
        case Vision::Tritanopia:
            return "tritanopia";
        case Vision::Grey:
            return "grey";
    }
    return "?";
}

std::optional<Vision> ColourVision::Parse(const std::string& name) {
    for (Vision v : {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia,
                     Vision::Grey}) {
        if (name == ToString(v)) return v;
    }
    if (name == "greyscale") return Vision::Grey;
    return std::nullopt;
}

double ColourVision::Lightness(Vision vision, const uint8_t* rgb) {
    return LStar(Luminance(SeenLinear(vision, rgb)));
}

void ColourVision::Simulate(Vision vision, const uint8_t* rgb, uint8_t* out) {
    std::array<double, 3> c = SeenLinear(vision, rgb);
    if (vision == Vision::Grey) c.fill(Luminance(c));
    for (int i = 0; i < 3; ++i) {
        out[i] = static_cast<uint8_t>(std::lround(FromLinear(c[i]) * 255.0));
    }
    out[3] = rgb[3];
}

Image ColourVision::Simulated(const Image& image, Vision vision) {
    Image out(image.Width(), image.Height());
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x)
            Simulate(vision, image.Pixel(x, y), out.Pixel(x, y));
    }
    return out;
}

}  // namespace picgen
