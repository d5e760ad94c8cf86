#pragma once
// Reading and writing the JSON records exchanged with the native service. A record from
// the native side is one JSON object whose members map onto fields by exact name; a
// missing member keeps the field's default, a member of the wrong type is logged and also
// keeps the default, and text that is not a JSON object is logged and rejected.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace game {

class NativeJson {
public:
    // The object in `text`; nothing (after a warning naming `what`) when the text is not
    // a JSON object.
    static std::optional<nlohmann::json> ParseObject(std::string_view text, std::string_view what);

    // Each returns false when the member is present with a type that does not fit.
    static bool Read(const nlohmann::json& object, const char* name, std::string& field);
    static bool Read(const nlohmann::json& object, const char* name, std::int32_t& field);
    static bool Read(const nlohmann::json& object, const char* name, std::int64_t& field);
    static bool Read(const nlohmann::json& object, const char* name, bool& field);
    static bool Read(const nlohmann::json& object, const char* name, double& field);
    template <typename E>
    requires std::is_enum_v<E>
    static bool Read(const nlohmann::json& object, const char* name, E& field) {
        std::int32_t value = static_cast<std::int32_t>(field);
        if (!Read(object, name, value)) return false;
        field = static_cast<E>(value);
        return true;
    }

    // True when every named member is present.
    static bool Has(const nlohmann::json& object, std::initializer_list<const char*> names);

    // Compact text of a record written for the native side (no blanks, UTF-8 kept).
    static std::string Dump(const nlohmann::ordered_json& record);

private:
    // An absent or null member keeps the default; a present one is handed to `accept`, which
    // stores it and returns true, or returns false when its type does not fit.
    static bool ReadMember(const nlohmann::json& object, const char* name,
                           const std::function<bool(const nlohmann::json&)>& accept);
    static void Mismatch(const char* name, const nlohmann::json& value);
};

}  // namespace game
