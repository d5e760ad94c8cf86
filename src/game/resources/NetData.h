#pragma once
// One command of the game-server channel: what is asked (command name and payload), where
// (the service's server or an address of its own), and who is told of the answer. The
// command service keeps it while it is pending; the answer lands in ResponseData and
// ErrorCode before the callback runs.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/data/QKModelBase.h"
#include "game/platform/CallBackStatus.h"
#include "game/resources/ERequestConnectType.h"
#include "game/resources/ERequestStatus.h"

namespace game {

class NetData : public QKModelBase {
public:
    // Told once, with CALL_SUCCESS or CALL_FALIED and the record itself.
    using CallBack = std::function<void(CallBackStatus, NetData&)>;
    using Ptr = std::shared_ptr<NetData>;

    NetData(std::string command, nlohmann::json data, CallBack callBack, bool queue, bool asyn,
            bool isToJson);
    static Ptr Create(std::string command, nlohmann::json data, CallBack callBack,
                      bool queue = false, bool asyn = true, bool isToJson = true);

    // The one key a command is tracked and answered under: the bare command name for
    // "time" and for a record without a sequence number, else "command_index".
    static std::string MakeKey(const std::string& command, int index);
    std::string Key() const { return MakeKey(Command, Index); }

    // The payload as text: its JSON ("{}" when there is none) or, without IsToJson, the
    // payload's own text.
    std::string PayloadText() const;
    // The request text: empty for a queued command; the payload alone for a plain outside
    // request; otherwise the game-server envelope. Stamps Time with now.
    std::string Serialize();

    // Tells the callback, when there is one; a callback runs at most once.
    void Notify(CallBackStatus status);

    static inline bool isDefaults = false;
    static inline std::string PlayerId;
    static inline int AreaId = 0;
    static inline int _currentIndex = 1;

    int Id = 0;
    std::string Command;
    nlohmann::json RequestData;
    std::any ResponseData;
    CallBack CallBackFc;
    bool Queue = false;
    bool Asyn = true;
    std::string UrlStr;
    std::int64_t Time = 0;
    ERequestStatus RequestStatus = ERequestStatus::RS_MYDATA;
    ERequestConnectType RequestConnectType = ERequestConnectType::RCT_Http;
    std::string SerializedStr;
    std::string ChannelId;
    int GameId = 0;
    bool IsToJson = true;
    int Index = 0;
    bool ThirdPartyUrl = false;

protected:
    void ParseColumns(ColumnReader& reader) override { (void)reader; }
};

}  // namespace game
