#pragma once
// An ad's status change or the result of a full-screen ad, as the native service reports it.

#include <optional>
#include <string>
#include <string_view>

#include "game/data/QKModelBase.h"
#include "game/platform/AdsType.h"
#include "game/platform/CallBackStatus.h"

namespace game {

class QKAdData : public QKModelBase {
public:
    QKAdData() = default;
    QKAdData(AdsType type, std::string placeId, CallBackStatus status)
        : mType(type), mStatus(status), mPlaceId(std::move(placeId)) {}

    AdsType mType = AdsType::None;
    CallBackStatus mStatus = CallBackStatus::None;
    std::string adUnitId;
    std::string adSourceName;
    std::string adSourceId;
    std::string ecpm;
    std::string mPlaceId;
    std::string mErrorCode;
    std::string mErrorMessage;

    // The record in a message; nothing when the text is no JSON object or lacks the ad
    // kind or the status (a message that cannot say what happened is not acted on).
    static std::optional<QKAdData> FromJson(std::string_view text);
    std::string ToJson() const;

protected:
    void ParseColumns(ColumnReader&) override {}
};

}  // namespace game
