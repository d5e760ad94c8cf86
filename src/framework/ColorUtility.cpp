/*
 * Turns colour text into a colour, choosing by the first character: '#' leads to the hex path,
 * anything else to a lookup in a fixed name table. Both paths end in four byte channels, and text
 * that fits neither yields an empty optional.
 */
#include "framework/ColorUtility.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <utility>

namespace framework {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // The cast matters because tolower is undefined for negative char values.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

struct Named {
    const char* name;
    std::uint8_t r, g, b, a;
};

// Names must be lower case here, since the input is lowered before an exact comparison. Note that
// "green" is the half-bright 0, 128, 0 and "lime" the full one.
constexpr Named kNames[] = {
    {"red", 255, 0, 0, 255},        {"cyan", 0, 255, 255, 255},      {"blue", 0, 0, 255, 255},
    {"darkblue", 0, 0, 160, 255},   {"lightblue", 173, 216, 230, 255}, {"purple", 128, 0, 128, 255},
    {"yellow", 255, 255, 0, 255},   {"lime", 0, 255, 0, 255},        {"fuchsia", 255, 0, 255, 255},
    {"white", 255, 255, 255, 255},  {"silver", 192, 192, 192, 255},  {"grey", 128, 128, 128, 255},
    {"gray", 128, 128, 128, 255},   {"black", 0, 0, 0, 255},         {"orange", 255, 165, 0, 255},
    {"brown", 165, 42, 42, 255},    {"maroon", 128, 0, 0, 255},      {"green", 0, 128, 0, 255},
    {"olive", 128, 128, 0, 255},    {"navy", 0, 0, 128, 255},        {"teal", 0, 128, 128, 255},
    {"aqua", 0, 255, 255, 255},     {"magenta", 255, 0, 255, 255},
};

}  // namespace

std::optional<engine::Color> ColorUtility::TryParseHtmlString(const std::string& text) {
    if (text.empty()) return std::nullopt;
    if (text[0] != '#') {
        std::string lower = text;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        for (const Named& n : kNames) {
            if (lower == n.name) return engine::Color::FromBytes(n.r, n.g, n.b, n.a);
        }
        return std::nullopt;
    }
    const std::string hex = text.substr(1);
    // Checking every digit first means the -1 result can never reach the arithmetic below.
    for (char c : hex) {
        if (HexDigit(c) < 0) return std::nullopt;
    }
    // Alpha starts opaque, so the forms without an alpha part need no special case.
    std::uint8_t channel[4] = {0, 0, 0, 255};
    if (hex.size() == 3 || hex.size() == 4) {
        for (std::size_t i = 0; i < hex.size(); ++i) {
            // Multiplying by 17 repeats the digit: 8 becomes 136 (0x88) and F becomes 255.
            channel[i] = static_cast<std::uint8_t>(HexDigit(hex[i]) * 17);
        }
    } else if (hex.size() == 6 || hex.size() == 8) {
        for (std::size_t i = 0; i < hex.size() / 2; ++i) {
            // Two digits make one channel, so "#FF8000" gives 255, 128, 0 and keeps alpha 255.
            channel[i] = static_cast<std::uint8_t>(HexDigit(hex[2 * i]) * 16 + HexDigit(hex[2 * i + 1]));
        }
    } else {
        return std::nullopt;
    }
    return engine::Color::FromBytes(channel[0], channel[1], channel[2], channel[3]);
}

}  // namespace framework
