#pragma once
// The properties of one template component as its builder reads them. Each getter returns
// the value when present and well-formed, nullopt when absent or wrong; a wrong value is
// recorded as the component's error ("Text.fontSize: expected a whole number, got a
// string"). Fields never read are reported by Finish(), so a misspelt property fails the
// template instead of being ignored.

#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Math.h"

namespace engine {

class TemplateFields {
public:
    TemplateFields(const nlohmann::json& properties, std::string componentType);

    const std::string& Type() const { return m_Type; }
    bool Has(const char* key) const { return m_Properties.contains(key); }

    std::optional<float> Float(const char* key);
    std::optional<int> Int(const char* key);
    std::optional<bool> Bool(const char* key);
    std::optional<std::string> String(const char* key);
    std::optional<Vec2> Vector(const char* key, bool allowScalar = false);
    std::optional<Color> Colour(const char* key);
    // A number or [min, max]; a number gives min = max.
    std::optional<Vec2> Range(const char* key);
    // The raw JSON of a field (marked as read), or null when absent.
    const nlohmann::json* Raw(const char* key);

    // One of a set of names.
    template <typename E>
    std::optional<E> Enum(const char* key, std::initializer_list<std::pair<const char*, E>> names) {
        const auto name = String(key);
        if (!name) return std::nullopt;
        for (const auto& [text, value] : names) {
            if (*name == text) return value;
        }
        std::string known;
        for (const auto& [text, value] : names)
            known += std::string(known.empty() ? "" : ", ") + text;
        Fail(key, "unknown value \"" + *name + "\" (" + known + ")");
        return std::nullopt;
    }

    // Records an error for `key` (the first error is kept).
    void Fail(const char* key, const std::string& message);
    // Reports properties no getter read. Returns Ok().
    bool Finish();

    bool Ok() const { return m_Error.empty(); }
    const std::string& Error() const { return m_Error; }

private:
    const nlohmann::json* Take(const char* key);

    const nlohmann::json& m_Properties;
    std::string m_Type;
    std::set<std::string> m_Read;
    std::string m_Error;
};

}  // namespace engine
