/*
 * Splits text with colour tags into plain text and coloured spans whose bounds count code points,
 * not bytes. Parse makes one pass with a stack of open tags and asks ParseColor whether a tag's
 * value is valid; a rejected tag stays in the text as written. Spans are stored as they close, so
 * an inner span comes before the one around it.
 */
#include "engine/RichText.h"

#include <utility>

namespace engine {

namespace {

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

// Code points in a piece of UTF-8 (continuation bytes are not counted).
std::size_t CodePoints(std::string_view text) {
    std::size_t n = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    }
    return n;
}

}  // namespace

bool RichText::ParseColor(std::string_view value, Color& out) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    static const std::pair<std::string_view, Color> kNames[] = {
        {"red", {1.0f, 0.0f, 0.0f, 1.0f}},     {"green", {0.0f, 0.5f, 0.0f, 1.0f}},
        {"blue", {0.0f, 0.0f, 1.0f, 1.0f}},    {"white", {1.0f, 1.0f, 1.0f, 1.0f}},
        {"black", {0.0f, 0.0f, 0.0f, 1.0f}},   {"yellow", {1.0f, 0.92f, 0.016f, 1.0f}},
        {"orange", {1.0f, 0.65f, 0.0f, 1.0f}}, {"grey", {0.5f, 0.5f, 0.5f, 1.0f}},
        {"gray", {0.5f, 0.5f, 0.5f, 1.0f}},    {"cyan", {0.0f, 1.0f, 1.0f, 1.0f}},
        {"magenta", {1.0f, 0.0f, 1.0f, 1.0f}},
    };
    for (const auto& [name, color] : kNames) {
        if (value == name) {
            out = color;
            return true;
        }
    }
    // Names match exactly, including case; an unknown name without a leading # fails and leaves
    // out untouched.
    if (value.empty() || value.front() != '#') return false;
    return Color::FromHex(std::string(value).c_str(), out);
}

// For a, then bc inside a red tag, then d, plain becomes abcd with one red span from 1 to 3, the
// end being exclusive.
RichText::Parsed RichText::Parse(std::string_view text) {
    Parsed parsed;
    // Without an opening tag nothing can be coloured, so stray closing tags are kept as text here,
    // just as in the loop below.
    if (text.find(kOpen) == std::string_view::npos) {
        parsed.plain = std::string(text);
        return parsed;
    }
    parsed.plain.reserve(text.size());
    // Open spans, innermost last; each closes at the matching "</color>".
    std::vector<Span> open;
    std::size_t points = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::string_view rest = text.substr(i);
        if (rest.substr(0, kOpen.size()) == kOpen) {
            const std::size_t end = rest.find('>');
            Color color;
            if (end != std::string_view::npos &&
                ParseColor(rest.substr(kOpen.size(), end - kOpen.size()), color)) {
                // The end is provisional until the tag closes. A tag that fails the test falls
                // through, and its characters are copied one by one.
                open.push_back({points, points, color});
                i += end + 1;
                continue;
            }
        } else if (rest.substr(0, kClose.size()) == kClose && !open.empty()) {
            Span span = open.back();
            open.pop_back();
            span.end = points;
            // A tag pair with no text between its tags leaves no span.
            if (span.end > span.begin) parsed.spans.push_back(span);
            i += kClose.size();
            continue;
        }
        // One character as written: a whole UTF-8 sequence.
        std::size_t length = 1;
        // The length is at least 1, so the loop moves on even over malformed UTF-8.
        while (i + length < text.size() &&
               (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80)
            ++length;
        parsed.plain.append(text.substr(i, length));
        points += CodePoints(text.substr(i, length));
        i += length;
    }
    // An unclosed tag colours the rest of the text.
    while (!open.empty()) {
        Span span = open.back();
        open.pop_back();
        span.end = points;
        if (span.end > span.begin) parsed.spans.push_back(span);
    }
    return parsed;
}

}  // namespace engine
