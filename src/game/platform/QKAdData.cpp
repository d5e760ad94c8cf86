/*
 * Turns a native ad message into a record and a record back into JSON text. Reading demands the ad
 * kind and the status, while the other seven fields may fail without costing the record. Both
 * directions spell out the same nine keys, so a renamed key has to change in both.
 */
#include "game/platform/QKAdData.h"

#include "engine/Log.h"
#include "game/app/QKDebug.h"
#include "game/platform/NativeJson.h"

namespace game {

std::optional<QKAdData> QKAdData::FromJson(std::string_view text) {
    auto object = NativeJson::ParseObject(text, "Ad message");
    if (!object) return std::nullopt;
    if (!NativeJson::Has(*object, {"mType", "mStatus"})) {
        engine::Log::Warning("Ad message ignored, it names no mType or mStatus: " +
                             std::string(text.substr(0, 200)));
        return std::nullopt;
    }
    QKAdData data;
    bool ok = NativeJson::Read(*object, "mType", data.mType);
    // The read stands left of `&&` so that it still runs when mType has failed; either failure
    // drops the message.
    ok = NativeJson::Read(*object, "mStatus", data.mStatus) && ok;
    if (!ok) return std::nullopt;
    NativeJson::Read(*object, "adUnitId", data.adUnitId);
    NativeJson::Read(*object, "adSourceName", data.adSourceName);
    NativeJson::Read(*object, "adSourceId", data.adSourceId);
    NativeJson::Read(*object, "ecpm", data.ecpm);
    NativeJson::Read(*object, "mPlaceId", data.mPlaceId);
    NativeJson::Read(*object, "mErrorCode", data.mErrorCode);
    NativeJson::Read(*object, "mErrorMessage", data.mErrorMessage);
    return data;
}

std::string QKAdData::ToJson() const {
    // The ordered type keeps the keys in the order they are assigned here.
    nlohmann::ordered_json j;
    j["mType"] = static_cast<int>(mType);
    j["mStatus"] = static_cast<int>(mStatus);
    j["adUnitId"] = adUnitId;
    j["adSourceName"] = adSourceName;
    j["adSourceId"] = adSourceId;
    j["ecpm"] = ecpm;
    j["mPlaceId"] = mPlaceId;
    j["mErrorCode"] = mErrorCode;
    j["mErrorMessage"] = mErrorMessage;
    return NativeJson::Dump(j);
}

}  // namespace game
