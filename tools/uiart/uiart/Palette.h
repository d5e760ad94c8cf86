#pragma once
#include <string_view>

#include "uiart/Colour.h"

namespace uiart {

// The three colours of one painted material: lit top, shaded bottom and the outline.
struct Tone {
    Colour top;
    Colour bottom;
    Colour outline;
};

// The game's colour scheme. Every sprite takes its colours from here so the whole interface
// reads as one warm, friendly family: cream paper, caramel outlines, candy-coloured buttons.
class Palette {
public:
    // Named materials: orange, green, blue, red, yellow, purple, pink, teal, cream, white,
    // grey, gold, silver, bronze, brown. Unknown names fall back to orange.
    static Tone Named(std::string_view name);

    static Colour Outline() { return Colour::Hex("#7A3E12"); }    // the common dark caramel
    static Colour Ink() { return Colour::Hex("#8C4110"); }        // text-coloured details
    static Colour Paper() { return Colour::Hex("#FFF8E3"); }      // panel body
    static Colour PaperDeep() { return Colour::Hex("#FBE7BE"); }  // panel inset
    static Colour Shadow() { return Colour::Hex("#5A2A0A").WithAlpha(0.28); }
    static Colour White() { return {1, 1, 1, 1}; }
};

}  // namespace uiart
