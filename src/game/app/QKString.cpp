/*
 * Formats and splits text in single passes over the input, returning new strings and keeping no
 * state. Format works left to right and does not rescan what it inserts.
 */
#include "game/app/QKString.h"

#include <charconv>
#include <cstdio>

namespace game {

std::string QKString::Format(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size() + 16);
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // Doubled braces are tested before placeholders, so "{{0}}" yields the literal "{0}" and
        // takes no argument.
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            ++i;
            continue;
        }
        if (c == '{') {
            const std::size_t close = format.find('}', i);
            if (close != std::string_view::npos) {
                std::size_t index = 0;
                const auto inner = format.substr(i + 1, close - i - 1);
                auto [ptr, ec] = std::from_chars(inner.data(), inner.data() + inner.size(), index);
                // The whole inner text must be a number within range. Otherwise just the '{' is
                // copied and scanning goes on behind it, so "{5}" with two arguments comes out
                // unchanged.
                if (ec == std::errc() && ptr == inner.data() + inner.size() && !inner.empty() && index < args.size()) {
                    out += args[index];
                    i = close;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

std::string QKString::Trim(std::string_view text) {
    const auto isSpace = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; };
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && isSpace(text[b])) ++b;
    while (e > b && isSpace(text[e - 1])) --e;
    return std::string(text.substr(b, e - b));
}

std::pair<std::string, std::string> QKString::GetMessageParts(std::string_view message) {
    const auto colon = message.find(':');
    // Without a colon the message is not trimmed. With several, only the first splits:
    // "IOException: disk: full" gives "IOException" and "disk: full".
    if (colon == std::string_view::npos) return {"Exception", std::string(message)};
    return {Trim(message.substr(0, colon)), Trim(message.substr(colon + 1))};
}

std::string QKString::FloatToText(double v) {
    char buf[64];
    // The shortest form of a double fits easily in 64 characters; to_chars writes no terminator,
    // so the string is built from the end pointer.
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec != std::errc()) return "0";
    return std::string(buf, ptr);
}

}  // namespace game
