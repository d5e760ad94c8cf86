#pragma once
// String helpers of the framework layer: positional "{0}" formatting and splitting a
// logged error into an exception name and its text.

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace game {

class QKString {
public:
    // Replaces "{0}", "{1}" … with the arguments; "{{" and "}}" stand for braces; a
    // placeholder without an argument stays as written.
    static std::string Format(std::string_view format, const std::vector<std::string>& args);

    template <typename... Args>
    static std::string Format(std::string_view format, const Args&... args) {
        return Format(format, std::vector<std::string>{ToText(args)...});
    }

    // Splits at the first ':' into a trimmed name and text; without a ':' the pair is
    // ("Exception", whole message).
    static std::pair<std::string, std::string> GetMessageParts(std::string_view message);

    static std::string Trim(std::string_view text);

    // The number the whole (trimmed) text spells, '.' as the decimal mark whatever the
    // locale; none for anything else, an infinity or NaN included.
    template <typename T>
    static std::optional<T> ParseNumber(std::string_view text) {
        const std::string trimmed = Trim(text);
        T value{};
        const char* end = trimmed.data() + trimmed.size();
        const auto result = std::from_chars(trimmed.data(), end, value);
        if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
        if constexpr (std::is_floating_point_v<T>) {
            if (!std::isfinite(value)) return std::nullopt;
        }
        return value;
    }

    static std::string ToText(const std::string& v) { return v; }
    static std::string ToText(std::string_view v) { return std::string(v); }
    static std::string ToText(const char* v) { return v ? std::string(v) : std::string(); }
    static std::string ToText(bool v) { return v ? "True" : "False"; }
    static std::string ToText(char v) { return std::string(1, v); }
    template <typename T>
    static std::string ToText(const T& v) {
        if constexpr (std::is_floating_point_v<T>) {
            return FloatToText(static_cast<double>(v));
        } else {
            return std::to_string(v);
        }
    }

private:
    // Shortest text that reads back as the same value, '.' as decimal point.
    static std::string FloatToText(double v);
};

}  // namespace game
