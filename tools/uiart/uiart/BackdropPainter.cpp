/*
 * Paints a full-size backdrop in layers, each over the last: a vertical gradient, seven large
 * faded discs, 26 small confetti shapes and a white glow from the top edge. The variant picks the
 * colour scheme and also seeds the generator, so one variant gives one layout.
 */
#include "uiart/BackdropPainter.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "uiart/ArtKit.h"

namespace uiart {

namespace {

struct Scheme {
    const char* top;
    const char* bottom;
    const char* accent;
};

constexpr std::array<Scheme, 5> kSchemes{{
    {"#FFF1D6", "#FFC58A", "#FFFFFF"},  // warm peach, the home screen
    {"#DDF4FF", "#9FD3FF", "#FFFFFF"},  // sky
    {"#E6FCEB", "#A5E3C0", "#FFFFFF"},  // mint
    {"#F1E8FF", "#C6B2F4", "#FFFFFF"},  // lavender
    {"#FFE7EE", "#FFB59C", "#FFF6D8"},  // sunset
}};

// A small fixed generator so the confetti is the same on every build.
struct Lcg {
    uint32_t state;
    // The state wraps modulo 2^32; dropping the low 8 bits leaves 24, and dividing by 2^24 gives a
    // value from 0 up to but not including 1.
    double Next() {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 16777216.0;
    }
};

}  // namespace

void BackdropPainter::Backdrop(cairo_t* cr, const SpriteSpec& s) {
    const int variant = static_cast<int>(s.Number("variant", 1));
    // Variants count from 1 and wrap: 1 gives index 0, 6 gives 0 again, and 0 gives 4.
    const Scheme& scheme = kSchemes[static_cast<size_t>((variant - 1 + 5) % 5)];
    const double w = s.width, h = s.height;
    const auto all = [=](cairo_t* c) { cairo_rectangle(c, 0, 0, w, h); };
    ArtKit::FillVertical(cr, all, Colour::Hex(scheme.top), Colour::Hex(scheme.bottom), 0, h);
    const Colour accent = Colour::Hex(scheme.accent);
    Lcg rng{static_cast<uint32_t>(variant * 7919)};
    // Draw order matters: an additional Next() call here would move each later disc and all the
    // confetti.
    for (int i = 0; i < 7; ++i) {
        const double cx = rng.Next() * w, cy = rng.Next() * h, r = w * (0.18 + rng.Next() * 0.25);
        ArtKit::FillRadial(
            cr, [=](cairo_t* c) { ArtKit::Circle(c, cx, cy, r); }, accent.WithAlpha(0.22),
            accent.WithAlpha(0.0), cx, cy, r);
    }
    for (int i = 0; i < 26; ++i) {
        const double cx = rng.Next() * w, cy = rng.Next() * h, r = 3 + rng.Next() * 6;
        const double alpha = 0.12 + rng.Next() * 0.16;
        // Indices 0, 3, up to 24 become stars, so 9 of the 26.
        if (i % 3 == 0) {
            ArtKit::Fill(
                cr, [=](cairo_t* c) { ArtKit::Star(c, cx, cy, r * 1.6, r * 0.7, 5, cx); },
                accent.WithAlpha(alpha));
        } else {
            ArtKit::Fill(
                cr, [=](cairo_t* c) { ArtKit::Circle(c, cx, cy, r); }, accent.WithAlpha(alpha));
        }
    }
    // A light glow at the top where titles sit.
    ArtKit::FillRadial(cr, all, Colour{1, 1, 1, 0.35}, Colour{1, 1, 1, 0}, w / 2, 0, h * 0.55);
}

}  // namespace uiart
