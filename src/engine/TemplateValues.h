#pragma once
// Readers for the value forms shared by templates and clips: numbers, vectors given as
// [x, y] or one number for both, colours as "#RRGGBB[AA]" or [r, g, b(, a)] in 0..1.
// Each returns false and fills `error` with what was expected, so callers can name the
// field and node in their own message.

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/Math.h"

namespace engine {

class TemplateValues {
public:
    static bool ReadFloat(const nlohmann::json& j, float& out, std::string& error);
    static bool ReadInt(const nlohmann::json& j, int& out, std::string& error);
    static bool ReadBool(const nlohmann::json& j, bool& out, std::string& error);
    static bool ReadString(const nlohmann::json& j, std::string& out, std::string& error);
    // [x, y]; with `allowScalar` a single number sets both.
    static bool ReadVec2(const nlohmann::json& j, Vec2& out, std::string& error,
                         bool allowScalar = false);
    static bool ReadColor(const nlohmann::json& j, Color& out, std::string& error);
    // A short description of a JSON value's kind for messages ("a string", "an array").
    static std::string KindOf(const nlohmann::json& j);
};

}  // namespace engine
