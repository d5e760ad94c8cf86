/*
 * Gives a component builder typed access to its JSON properties and keeps the first problem found.
 * Each getter fetches its value through Take, which marks the key as read, and passes it to a
 * TemplateValues reader; a refusal becomes an error prefixed with component type and key. Finish
 * belongs after the last getter, because it compares the object's keys with the marked ones.
 */
#include "engine/TemplateFields.h"

#include "engine/TemplateValues.h"

namespace engine {

// Holds the properties by reference, so the JSON must outlive this object.
TemplateFields::TemplateFields(const nlohmann::json& properties, std::string componentType)
    : m_Properties(properties), m_Type(std::move(componentType)) {}

const nlohmann::json* TemplateFields::Take(const char* key) {
    // The const operator[] of nlohmann::json must not be given a missing key, so contains is
    // tested first.
    if (!m_Properties.is_object() || !m_Properties.contains(key)) return nullptr;
    // Marked before the value is checked, so a malformed property is not reported as unknown too.
    m_Read.insert(key);
    return &m_Properties[key];
}

const nlohmann::json* TemplateFields::Raw(const char* key) {
    return Take(key);
}

void TemplateFields::Fail(const char* key, const std::string& message) {
    if (!m_Error.empty()) return;
    m_Error = m_Type + "." + key + ": " + message;
}

std::optional<float> TemplateFields::Float(const char* key) {
    const auto* j = Take(key);
    if (!j) return std::nullopt;
    float v = 0.0f;
    std::string why;
    if (TemplateValues::ReadFloat(*j, v, why)) return v;
    Fail(key, why);
    return std::nullopt;
}

std::optional<int> TemplateFields::Int(const char* key) {
    const auto* j = Take(key);
    if (!j) return std::nullopt;
    int v = 0;
    std::string why;
    if (TemplateValues::ReadInt(*j, v, why)) return v;
    Fail(key, why);
    return std::nullopt;
}

std::optional<bool> TemplateFields::Bool(const char* key) {
    const auto* j = Take(key);
    if (!j) return std::nullopt;
    bool v = false;
    std::string why;
    if (TemplateValues::ReadBool(*j, v, why)) return v;
    Fail(key, why);
    return std::nullopt;
}

std::optional<std::string> TemplateFields::String(const char* key) {
    const auto* j = Take(key);
    if (!j) return std::nullopt;
    std::string v;
    std::string why;
    if (TemplateValues::ReadString(*j, v, why)) return v;
    Fail(key, why);
    return std::nullopt;
}

std::optional<Vec2> TemplateFields::Vector(const char* key, bool allowScalar) {
    const auto* j = Take(key);
    if (!j) return std::nullopt;
    Vec2 v;
    std::string why;
    if (TemplateValues::ReadVec2(*j, v, why, allowScalar)) return v;
    Fail(key, why);
    return std::nullopt;
}

std::optional<Vec2> TemplateFields::Range(const char* key) {
    const auto* j = Take(key);
    if (!j) return std::nullopt;
    Vec2 v;
    std::string why;
    if (TemplateValues::ReadVec2(*j, v, why, true) && v.x <= v.y) return v;
    // An empty reason means the pair was read but is out of order: [5, 2] ends here, while a plain
    // 5 becomes {5, 5} and passes.
    Fail(key, why.empty() ? "expected min <= max" : "expected a number or [min, max]");
    return std::nullopt;
}

std::optional<Color> TemplateFields::Colour(const char* key) {
    const auto* j = Take(key);
    if (!j) return std::nullopt;
    Color c;
    std::string why;
    if (TemplateValues::ReadColor(*j, c, why)) return c;
    Fail(key, why);
    return std::nullopt;
}

bool TemplateFields::Finish() {
    // After an earlier error the scan is skipped, since that error would be kept anyway.
    if (!m_Error.empty() || !m_Properties.is_object()) return Ok();
    for (const auto& [key, value] : m_Properties.items()) {
        if (m_Read.count(key) == 0) {
            m_Error = m_Type + ": unknown property \"" + key + "\"";
            break;
        }
    }
    return Ok();
}

}  // namespace engine
