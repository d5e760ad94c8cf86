#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "picgen/Image.h"

namespace picgen {

// How a player sees colour: normal trichromacy, the three dichromacies, or no colour at all.
enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia, Grey };

// Simulates how a picture looks to a player with a colour-vision deficiency and measures
// lightness the way the eye does, for checking that differences do not hang on hue alone.
class ColourVision {
public:
    // The views a difference must stay visible in.
    static constexpr std::array<Vision, 4> kDeficient = {Vision::Protanopia, Vision::Deuteranopia,
                                                         Vision::Tritanopia, Vision::Grey};

    static const char* ToString(Vision vision);
    // "protanopia", "deuteranopia", "tritanopia", "grey" (also "greyscale"), "normal".
    static std::optional<Vision> Parse(const std::string& name);

    // CIE L* (0..100) of an sRGB pixel as seen with `vision`.
    static double Lightness(Vision vision, const uint8_t* rgb);
    // The sRGB colour a player with `vision` perceives for `rgb`; alpha is kept.
    static void Simulate(Vision vision, const uint8_t* rgb, uint8_t* out);
    // The whole image as seen with `vision`.
    static Image Simulated(const Image& image, Vision vision);
};

}  // namespace picgen
