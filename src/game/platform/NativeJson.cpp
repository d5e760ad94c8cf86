/*
 * Turns text from the native service into a JSON object and copies its members into typed fields,
 * with one Read overload per kind of field. The overloads share ReadMember, which looks the member
 * up and passes it to the overload's lambda to check and store. The default a field keeps is
 * whatever it held on entry, so callers initialise the record before reading.
 */
#include "game/platform/NativeJson.h"

#include "engine/JsonRead.h"
#include "engine/Log.h"

#include "game/app/QKDebug.h"

namespace game {

std::optional<nlohmann::json> NativeJson::ParseObject(std::string_view text,
                                                      std::string_view what) {
    nlohmann::json parsed;
    std::string error;
    if (!engine::JsonRead::Parse(text, parsed, error) || !parsed.is_object()) {
        // The quoted text is cut to 200 bytes so that a large message cannot flood the log;
        // shorter or empty text is quoted whole.
        engine::Log::Warning(std::string(what) + " ignored, not a JSON object" +
                             (error.empty() ? std::string() : " (" + error + ")") + ": " +
                             std::string(text.substr(0, 200)));
        return std::nullopt;
    }
    return parsed;
}

bool NativeJson::ReadMember(const nlohmann::json& object, const char* name,
                            const std::function<bool(const nlohmann::json&)>& accept) {
    const auto it = object.find(name);
    // Null counts as absent and still gives true, so the result does not tell a caller whether the
    // field was set.
    if (it == object.end() || it->is_null()) return true;
    if (accept(*it)) return true;
    Mismatch(name, *it);
    return false;
}

void NativeJson::Mismatch(const char* name, const nlohmann::json& value) {
    engine::Log::Warning(std::string("Native record member '") + name + "' has the wrong type (" +
                         value.type_name() + "); the default is kept");
}

bool NativeJson::Read(const nlohmann::json& object, const char* name, std::string& field) {
    return ReadMember(object, name, [&field](const nlohmann::json& value) {
        if (value.is_string()) {
            field = value.get<std::string>();
            return true;
        }
        // Some ad networks report numbers (an eCPM, a unit id) where the record holds text.
        if (value.is_number() || value.is_boolean()) {
            // The JSON spelling becomes the text: 12 gives "12" and true gives "true".
            field = value.dump();
            return true;
        }
        return false;
    });
}

bool NativeJson::Read(const nlohmann::json& object, const char* name, std::int32_t& field) {
    return ReadMember(object, name, [&field](const nlohmann::json& value) {
        std::string ignored;
        // nlohmann holds 3.0 as a float, so it is refused here although it is whole, while 3 goes
        // on to Number. The error text can be dropped because Mismatch logs the refusal.
        return value.is_number_integer() && engine::JsonRead::Number(value, field, ignored);
    });
}

bool NativeJson::Read(const nlohmann::json& object, const char* name, std::int64_t& field) {
    return ReadMember(object, name, [&field](const nlohmann::json& value) {
        std::string ignored;
        return value.is_number_integer() && engine::JsonRead::Number(value, field, ignored);
    });
}

bool NativeJson::Read(const nlohmann::json& object, const char* name, bool& field) {
    return ReadMember(object, name, [&field](const nlohmann::json& value) {
        if (!value.is_boolean()) return false;
        field = value.get<bool>();
        return true;
    });
}

bool NativeJson::Read(const nlohmann::json& object, const char* name, double& field) {
    return ReadMember(object, name, [&field](const nlohmann::json& value) {
        // Integers pass too, so 3 is stored as 3.0.
        if (!value.is_number()) return false;
        field = value.get<double>();
        return true;
    });
}

bool NativeJson::Has(const nlohmann::json& object, std::initializer_list<const char*> names) {
    // A member holding null still counts as present, unlike in ReadMember, and an empty list gives
    // true.
    for (const char* name : names) {
        if (!object.contains(name)) return false;
    }
    return true;
}

std::string NativeJson::Dump(const nlohmann::ordered_json& record) {
    // Indent -1 keeps the record on one line, and the replace handler puts U+FFFD in place of
    // invalid UTF-8, where the default handler would throw.
    return record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace game
