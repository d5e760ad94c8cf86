#pragma once
// Sends the commands of the game-server channel as web requests and turns what comes back
// into answer texts for the command service. A game-server command is a form POST to
// "<server><command>.action" whose "requestMsg" field is the Base64 of the gzip of the JSON
// envelope; its answer is decoded the same way. A plain outside request (ThirdPartyUrl) is
// a GET of its own address with no envelope. Every answer is tied to the request that
// carried it, so a body can never settle another command.

#include <cstddef>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "game/app/QKInstance.h"
#include "game/resources/CustomWebRequest.h"
#include "game/resources/NetData.h"

namespace framework {
class WebRequestSuccessEventArgs;
class WebRequestFailureEventArgs;
}  // namespace framework

namespace game {

class NetService : public QKInstance<NetService> {
public:
    // The game server when the configuration names none.
    static constexpr const char* kDefaultServerUrl = "http://127.0.0.1:18080/";
    static constexpr const char* kEncoding = "libKvGameZip";

    // What the channel remembers of one request it sent.
    struct RequestRecord {
        std::string key;
        int index = 0;
        std::string command;
        std::string timestamp;
        bool thirdParty = false;
    };

    void InitData() override;
    // Forgets the outstanding requests (their answers are then ignored).
    void DoDestroy() override;
    void InitDataNow() { InitData(); }

    // Sends a command; false when no web-request manager is running.
    bool HttpUrl(const NetData::Ptr& nd);
    // The game server's base address: "OnlineUrl", or "TestUrl" with IsDebugTestUrl.
    std::string ServerUrl() const;
    // Answers of `serialId` go to `request` instead of the command channel.
    void AddCustomWebRequest(int serialId, CustomWebRequest request);

    // The user data a request carries: command, sequence number, encoding, kind.
    static nlohmann::ordered_json UserData(const NetData& nd);
    // The answer the channel makes up for a request: {"responseMsg":{"mCommand","mTimestamp",
    // "mData"}}.
    static std::string SynthesisedAnswer(const std::string& command, const std::string& timestamp,
                                         const nlohmann::json& data);
    // A game-server answer body: Base64 text (surrounding white space allowed) of a gzip
    // member. False with `error` set for anything else.
    static bool DecodeBody(std::string_view body, std::string& text, std::string& error);
    // The answer text a game-server body settles its command with: the decoded body as
    // JSON, wrapped in {"responseMsg": …} when the server sent the message bare. False with
    // `error` set when the body does not decode or is not JSON.
    static bool ReadAnswer(std::string_view body, std::string& text, std::string& error);

    std::size_t OutstandingCount() const { return mNetRequestDict.size(); }

    std::string mServerUrl = kDefaultServerUrl;
    std::map<int, CustomWebRequest> mCustomWebRequestDict;
    std::map<int, RequestRecord> mNetRequestDict;

private:
    friend class QKInstance<NetService>;
    NetService() = default;

    // Subscribes to the running event system's web-request events (once per event system).
    void EnsureSubscribed();
    void OnWebRequestSuccess(const framework::WebRequestSuccessEventArgs& e);
    void OnWebRequestFailure(const framework::WebRequestFailureEventArgs& e);
    static bool ShowNetLog();
};

}  // namespace game
