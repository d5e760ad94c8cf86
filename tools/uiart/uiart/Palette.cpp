/*
 * Looks up a material name in a constant table of hex strings and converts the three matching
 * strings to colours on each call.
 */
#include "uiart/Palette.h"

#include <array>
#include <utility>

namespace uiart {

namespace {

struct NamedTone {
    std::string_view name;
    const char* top;
    const char* bottom;
    const char* outline;
};

// The size is spelled out and has to follow the rows: too small does not compile, too large leaves
// rows with null strings.
constexpr std::array<NamedTone, 15> kTones{{
    {"orange", "#FFC25A", "#F7862B", "#A8501A"},
    {"green", "#A6E86A", "#4DB33A", "#2F7A22"},
    {"blue", "#7FD3FF", "#3A8FE8", "#22589E"},
    {"red", "#FF8A8A", "#E8434F", "#9E2231"},
    {"yellow", "#FFE978", "#FFC21E", "#B07A0C"},
    {"purple", "#D4A2FF", "#9B5BEA", "#5B2F9E"},
    {"pink", "#FFB3CF", "#FF6FA3", "#B03668"},
    {"teal", "#7FF0DC", "#25B9A7", "#17736A"},
    {"cream", "#FFFDF4", "#FCEBC7", "#B5773A"},
    {"white", "#FFFFFF", "#E9E6E1", "#A39C92"},
    {"grey", "#E4E0DA", "#B7B0A6", "#7E776D"},
    {"gold", "#FFF08A", "#F5B301", "#A86A00"},
    {"silver", "#FFFFFF", "#AEBBCB", "#5E6C80"},
    {"bronze", "#F9C48E", "#C8702E", "#7C3E12"},
    {"brown", "#D9965A", "#A65A24", "#5E2E0C"},
}};

}  // namespace

Tone Palette::Named(std::string_view name) {
    for (const auto& tone : kTones) {
        if (tone.name == name) {
            return {Colour::Hex(tone.top), Colour::Hex(tone.bottom), Colour::Hex(tone.outline)};
        }
    }
    // This second lookup ends because the table holds "orange"; without that row the function
    // would call itself without end.
    return Named("orange");
}

}  // namespace uiart
