#pragma once
// The colour markup a text may carry: "<color=red>3</color>" or "<color=#9E4E13>…</color>"
// (the value may be quoted). Parsing gives the text without the tags and the coloured
// ranges, in code points of that text. A tag that is not well formed stays as written.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

class RichText {
public:
    struct Span {
        std::size_t begin = 0;  // first code point
        std::size_t end = 0;    // one past the last
        Color color;
    };
    struct Parsed {
        std::string plain;
        std::vector<Span> spans;
    };

    static Parsed Parse(std::string_view text);
    // A colour name ("red", "white" …) or "#RRGGBB[AA]"; false when it is neither.
    static bool ParseColor(std::string_view value, Color& out);
};

}  // namespace engine
