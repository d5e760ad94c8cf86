/*
 * Builds a purchase record from JSON and writes one back out. Message text is parsed and then
 * handed to FromObject, which also takes list entries directly, so both routes obey one set of
 * rules. Pay id and status must be present and readable; a failed read of the other fields is
 * ignored.
 */
#include "game/platform/QKPayData.h"

#include "engine/Log.h"
#include "game/app/QKDebug.h"
#include "game/platform/NativeJson.h"

namespace game {

std::optional<QKPayData> QKPayData::FromJson(std::string_view text) {
    auto object = NativeJson::ParseObject(text, "Purchase message");
    if (!object) return std::nullopt;
    return FromObject(*object);
}

std::optional<QKPayData> QKPayData::FromObject(const nlohmann::json& object) {
    // A list entry can be of any JSON type, so the object test comes first and spares the key
    // check. An entry such as 5 ends here, logged with at most 200 bytes of its dump.
    if (!object.is_object() || !NativeJson::Has(object, {"mPayId", "mStatus"})) {
        engine::Log::Warning("Purchase record ignored, it names no mPayId or mStatus: " +
                             object.dump().substr(0, 200));
        return std::nullopt;
    }
    QKPayData data;
    bool ok = NativeJson::Read(object, "mPayId", data.mPayId);
    ok = NativeJson::Read(object, "mStatus", data.mStatus) && ok;
    if (!ok) return std::nullopt;
    NativeJson::Read(object, "mPayType", data.mPayType);
    NativeJson::Read(object, "mType", data.mType);
    NativeJson::Read(object, "mProductId", data.mProductId);
    NativeJson::Read(object, "mPrice", data.mPrice);
    NativeJson::Read(object, "mPurchaseTime", data.mPurchaseTime);
    NativeJson::Read(object, "mPriceAmountMicros", data.mPriceAmountMicros);
    NativeJson::Read(object, "mPriceCurrencyCode", data.mPriceCurrencyCode);
    NativeJson::Read(object, "mQuantity", data.mQuantity);
    return data;
}

std::string QKPayData::ToJson() const {
    nlohmann::ordered_json j;
    j["mPayId"] = mPayId;
    j["mPayType"] = static_cast<int>(mPayType);
    j["mType"] = static_cast<int>(mType);
    j["mStatus"] = static_cast<int>(mStatus);
    j["mProductId"] = mProductId;
    j["mPrice"] = mPrice;
    j["mPurchaseTime"] = mPurchaseTime;
    j["mPriceAmountMicros"] = mPriceAmountMicros;
    j["mPriceCurrencyCode"] = mPriceCurrencyCode;
    j["mQuantity"] = mQuantity;
    return NativeJson::Dump(j);
}

}  // namespace game
