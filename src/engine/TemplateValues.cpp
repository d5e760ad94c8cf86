/*
 * Checks a JSON value's kind before converting it, so that a mismatch is reported as what was
 * expected and what was found. The vector and colour readers are built on ReadFloat, but replace
 * its message for a bad element with one about the whole value.
 */
#include "engine/TemplateValues.h"

#include <nlohmann/json.hpp>

#include "engine/JsonRead.h"

namespace engine {

std::string TemplateValues::KindOf(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::object:
            return "an object";
        // The signed, unsigned and floating-point kinds all end here, so they share one
        // description.
        default:
            return "a number";
    }
}

bool TemplateValues::ReadFloat(const nlohmann::json& j, float& out, std::string& error) {
    if (!j.is_number()) {
        error = "expected a number, got " + KindOf(j);
        return false;
    }
    // The kind is already known to be numeric; any further refusal, with its message, comes from
    // JsonRead::Number.
    return JsonRead::Number(j, out, error);
}

bool TemplateValues::ReadInt(const nlohmann::json& j, int& out, std::string& error) {
    if (!j.is_number()) {
        error = "expected a whole number, got " + KindOf(j);
        return false;
    }
    return JsonRead::Number(j, out, error);
}

bool TemplateValues::ReadBool(const nlohmann::json& j, bool& out, std::string& error) {
    if (!j.is_boolean()) {
        error = "expected true or false, got " + KindOf(j);
        return false;
    }
    out = j.get<bool>();
    return true;
}

bool TemplateValues::ReadString(const nlohmann::json& j, std::string& out, std::string& error) {
    if (!j.is_string()) {
        error = "expected a string, got " + KindOf(j);
        return false;
    }
    out = j.get<std::string>();
    return true;
}

bool TemplateValues::ReadVec2(const nlohmann::json& j, Vec2& out, std::string& error,
                              bool allowScalar) {
    // With scalars allowed, 2 gives {2, 2}; without them a bare number falls through to the array
    // check and is refused.
    if (allowScalar && j.is_number()) {
        float v = 0.0f;
        if (!ReadFloat(j, v, error)) return false;
        out = {v, v};
        return true;
    }
    if (!j.is_array() || j.size() != 2) {
        error = allowScalar ? "expected a number or [x, y]" : "expected [x, y]";
        error += ", got " + KindOf(j);
        return false;
    }
    // Read into a local first, so that [1, "a"] does not leave the caller with a half-changed
    // vector.
    Vec2 v;
    if (!ReadFloat(j[0], v.x, error) || !ReadFloat(j[1], v.y, error)) {
        error = "expected [x, y] of numbers";
        return false;
    }
    out = v;
    return true;
}

bool TemplateValues::ReadColor(const nlohmann::json& j, Color& out, std::string& error) {
    if (j.is_string()) {
        const std::string text = j.get<std::string>();
        if (Color::FromHex(text.c_str(), out)) return true;
        error = "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + text + "\"";
        return false;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
        error = "expected a colour \"#RRGGBB[AA]\" or [r, g, b, a], got " + KindOf(j);
        return false;
    }
    // Alpha starts at 1 and keeps that value when only three channels are given: [1, 0.5, 0]
    // becomes {1, 0.5, 0, 1}.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < j.size(); ++i) {
        // Channels outside 0..1 are refused, not clamped, so a colour written as [255, 0, 0] is an
        // error.
        if (!ReadFloat(j[i], c[i], error) || c[i] < 0.0f || c[i] > 1.0f) {
            error = "colour channels must be numbers in 0..1";
            return false;
        }
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

}  // namespace engine
