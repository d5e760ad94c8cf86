#pragma once
// One purchase as the native store reports it: the game's product number, the store's
// product id, price and status.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/data/QKModelBase.h"
#include "game/platform/CallBackStatus.h"
#include "game/platform/QKPayType.h"

namespace game {

class QKPayData : public QKModelBase {
public:
    int mPayId = 0;
    QKPayType mPayType = QKPayType::None;
    QKPayType mType = QKPayType::None;
    CallBackStatus mStatus = CallBackStatus::None;
    std::string mProductId;
    std::string mPrice;
    std::int64_t mPurchaseTime = 0;
    std::int64_t mPriceAmountMicros = 0;
    std::string mPriceCurrencyCode;
    int mQuantity = 0;

    // The record in a message; nothing when the text is no JSON object or lacks the pay
    // id or the status.
    static std::optional<QKPayData> FromJson(std::string_view text);
    // The record in a list entry (same rules, no text to parse).
    static std::optional<QKPayData> FromObject(const nlohmann::json& object);
    std::string ToJson() const;

protected:
    void ParseColumns(ColumnReader&) override {}
};

}  // namespace game
