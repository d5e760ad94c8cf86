/*
 * Converts the login record to and from JSON, using the same three member names both ways.
 */
#include "game/platform/NetLoginData.h"

#include "game/platform/NativeJson.h"

namespace game {

std::optional<NetLoginData> NetLoginData::FromJson(std::string_view text) {
    auto object = NativeJson::ParseObject(text, "Login message");
    if (!object) return std::nullopt;
    NetLoginData data;
    // Read results are ignored, so a record with missing or mistyped members is still returned,
    // with defaults in their place.
    NativeJson::Read(*object, "mState", data.mState);
    NativeJson::Read(*object, "openid", data.openid);
    NativeJson::Read(*object, "name", data.name);
    return data;
}

std::string NetLoginData::ToJson() const {
    nlohmann::ordered_json j;
    j["mState"] = static_cast<int>(mState);
    j["openid"] = openid;
    j["name"] = name;
    return NativeJson::Dump(j);
}

}  // namespace game
