#pragma once
// The one way every reader of files and network bytes turns JSON text into values.
//
// Limits, the same for every reader:
// - nesting: at most kMaxDepth arrays/objects inside each other; deeper text is refused
//   while it is parsed, before the library builds anything recursive, so nothing deep ever
//   reaches a dump, a copy or a comparison (those recurse and would overflow the stack);
// - keys: a key repeated inside one object is an error (the library would let the last
//   one win silently, and a checked first value would hide an unchecked second one);
// - errors: every library exception becomes one message with the line and column, never
//   the quoted text of the input (it may hold a player's data);
// - numbers: Number() refuses a value the target type cannot hold (an integer out of its
//   range, a fraction for a whole number, a float beyond the float range, a non-finite
//   value) instead of narrowing it.

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace engine {

// A refusal by the reader; what() is the message to log or show.
class JsonReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JsonRead {
public:
    // Deepest nesting of arrays and objects any reader accepts.
    static constexpr int kMaxDepth = 128;

    // Parses `text` into `out`; false with `error` set when the text is refused.
    static bool Parse(std::string_view text, nlohmann::json& out, std::string& error);
    static bool Parse(std::string_view text, nlohmann::ordered_json& out, std::string& error);

    // The parsed text, or a JsonReadError, for readers written around exceptions.
    template <typename J = nlohmann::json>
    static J ParseOrThrow(std::string_view text) {
        J out;
        std::string error;
        if (!Parse(text, out, error)) throw JsonReadError(error);
        return out;
    }

    // Reads a number into an arithmetic `T` without narrowing: false with `error` set
    // ("4294967297 does not fit a 32-bit whole number") when it does not fit.
    template <typename T, typename J>
    static bool Number(const J& j, T& out, std::string& error) {
        static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
        if (!j.is_number()) {
            error = std::string("expected a number, got ") + j.type_name();
            return false;
        }
        if constexpr (std::is_floating_point_v<T>) {
            const double v = j.template get<double>();
            if (!std::isfinite(v) ||
                std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max())) {
                error = j.dump() + " is out of the range of a " + FloatName<T>();
                return false;
            }
            out = static_cast<T>(v);
            return true;
        } else {
            if (j.is_number_unsigned()) {
                const auto v = j.template get<std::uint64_t>();
                if (v <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                    out = static_cast<T>(v);
                    return true;
                }
            } else if (j.is_number_integer()) {
                const auto v = j.template get<std::int64_t>();
                if (InRange<T>(v)) {
                    out = static_cast<T>(v);
                    return true;
                }
            } else {
                // A whole number written as floating point ("3.0") is accepted.
                const double v = j.template get<double>();
                // Both bounds are powers of two (or 0), so the comparison is exact.
                const double low = static_cast<double>(std::numeric_limits<T>::min());
                const double high = std::ldexp(1.0, std::numeric_limits<T>::digits);
                if (std::isfinite(v) && std::floor(v) == v && v >= low && v < high) {
                    out = static_cast<T>(v);
                    return true;
                }
            }
            error = j.dump() + " does not fit a " + IntName<T>();
            return false;
        }
    }

    // Number() for readers written around exceptions: throws JsonReadError naming `what`.
    template <typename T, typename J>
    static T NumberOrThrow(const J& j, std::string_view what) {
        T out{};
        std::string error;
        if (!Number(j, out, error)) throw JsonReadError(std::string(what) + ": " + error);
        return out;
    }

    // The member `key` of `object` read as T (numbers through Number()), or `fallback`
    // when absent; a member of the wrong type or range throws JsonReadError.
    template <typename T, typename J>
    static T Value(const J& object, const char* key, T fallback) {
        const auto it = object.find(key);
        if (it == object.end()) return fallback;
        if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
            return NumberOrThrow<T>(*it, key);
        } else {
            try {
                return it->template get<T>();
            } catch (const nlohmann::json::exception& e) {
                throw JsonReadError(std::string(key) + ": " + Message(e));
            }
        }
    }

    // A library exception's text without its "[json.exception.type_error.302] " prefix.
    static std::string Message(const std::exception& e);

private:
    template <typename T>
    static bool InRange(std::int64_t v) {
        if constexpr (std::is_signed_v<T>) {
            return v >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                   v <= static_cast<std::int64_t>(std::numeric_limits<T>::max());
        } else {
            return v >= 0 && static_cast<std::uint64_t>(v) <=
                                 static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        }
    }
    template <typename T>
    static std::string IntName() {
        return std::to_string(sizeof(T) * 8) + "-bit " + (std::is_signed_v<T> ? "" : "unsigned ") +
               "whole number";
    }
    template <typename T>
    static std::string FloatName() {
        return sizeof(T) == sizeof(float) ? "float" : "double";
    }
};

}  // namespace engine
