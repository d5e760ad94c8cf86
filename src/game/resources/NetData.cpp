/*
 * Holds one command from its creation to its answer. The constructor gives the record a running
 * number, MakeKey() turns name and number into its tracking key, Serialize() produces the text to
 * send, and Notify() hands the outcome to the callback. The number comes from a counter shared by
 * all records, so two records of the same command stay apart.
 */
#include "game/resources/NetData.h"

#include "game/app/GameEntryBase.h"
#include "game/data/QKConfigComponent.h"
#include "game/platform/PlatformComponentBase.h"
#include "game/util/QKTimeUtils.h"

namespace game {

// The counter starts at 1, which leaves index 0 free to mean "no sequence number" in MakeKey().
NetData::NetData(std::string command, nlohmann::json data, CallBack callBack, bool queue, bool asyn,
                 bool isToJson)
    : Command(std::move(command)),
      RequestData(std::move(data)),
      CallBackFc(std::move(callBack)),
      Queue(queue),
      Asyn(asyn),
      Time(QKTimeUtils::CurrentTimeMillis()),
      IsToJson(isToJson),
      Index(_currentIndex++) {
    if (GameEntryBase::HasPlatform()) ChannelId = GameEntryBase::Platform().GetChannel();
}

NetData::Ptr NetData::Create(std::string command, nlohmann::json data, CallBack callBack,
                             bool queue, bool asyn, bool isToJson) {
    return std::make_shared<NetData>(std::move(command), std::move(data), std::move(callBack),
                                     queue, asyn, isToJson);
}

std::string NetData::MakeKey(const std::string& command, int index) {
    // For example, "login" with index 7 gives "login_7", while "time" with index 7 stays "time".
    if (index == 0 || command == "time") return command;
    return command + "_" + std::to_string(index);
}

std::string NetData::PayloadText() const {
    if (IsToJson) {
        if (RequestData.is_null()) return "{}";
        // The replace handler swaps invalid UTF-8 for the replacement character; the default
        // handler would throw here.
        return RequestData.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    if (RequestData.is_string()) return RequestData.get<std::string>();
    if (RequestData.is_null()) return {};
    return RequestData.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string NetData::Serialize() {
    Time = QKTimeUtils::CurrentTimeMillis();
    // Queue is tested before ThirdPartyUrl, so a queued outside request yields empty text too.
    if (Queue) return {};
    if (ThirdPartyUrl) return PayloadText();
    std::string deviceId;
    std::string version;
    int gameId = GameId;
    if (GameEntryBase::HasQKConfig()) {
        const QKConfigComponent& config = GameEntryBase::QKConfig();
        deviceId = config.DeviceUniqueIdentifier();
        version = config.VersionName;
        // A game id set on the record wins; 0 means it takes the configured one.
        if (gameId == 0) gameId = config.GameId;
    }
    // Built with the JSON writer, so no payload text can change the envelope around it: a
    // JSON payload goes in as the value it is, any other payload as one string.
    nlohmann::ordered_json envelope;
    envelope["mCommand"] = Command;
    // This field carries the sequence number, not a clock time; the Time member is not sent.
    envelope["mTimestamp"] = std::to_string(Index);
    envelope["mChannelId"] = ChannelId;
    if (IsToJson) {
        envelope["mData"] = RequestData.is_null() ? nlohmann::json::object() : RequestData;
    } else {
        envelope["mData"] = PayloadText();
    }
    envelope["mDeviceId"] = deviceId;
    envelope["mPlayerId"] = PlayerId;
    envelope["mAreaId"] = std::to_string(AreaId);
    envelope["mVersion"] = version;
    envelope["mGameId"] = gameId;
    return envelope.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void NetData::Notify(CallBackStatus status) {
    if (!CallBackFc) return;
    // The callback is moved out before it runs, so a nested Notify() finds none and the callback
    // may install a new one. The explicit null is needed because a moved-from std::function has an
    // unspecified state.
    CallBack callBack = std::move(CallBackFc);
    CallBackFc = nullptr;
    callBack(status, *this);
}

}  // namespace game
