/*
 * Turns command records into web requests and web-request events back into answers for
 * CommandService. HttpUrl() sends a record and files a RequestRecord under the serial id the
 * request manager returns; the success and failure handlers find it again by that id. Serial ids
 * registered through AddCustomWebRequest() are looked up first and bypass the command channel.
 * Entries leave their map before anything is called with them, so each is settled once, and events
 * with an unknown id are ignored.
 */
#include "game/resources/NetService.h"

#include <cctype>

#include "engine/JsonRead.h"
#include "framework/Base64.h"
#include "framework/EventSystem.h"
#include "framework/FrameworkCore.h"
#include "framework/GZip.h"
#include "framework/WebRequestComponent.h"
#include "framework/WebRequestFailureEventArgs.h"
#include "framework/WebRequestInfo.h"
#include "framework/WebRequestSuccessEventArgs.h"
#include "game/app/GameEntryBase.h"
#include "game/app/QKDebug.h"
#include "game/data/QKConfigComponent.h"
#include "game/resources/CommandService.h"
#include "game/util/QKTimeUtils.h"

namespace game {

namespace {

// The tags tell this object's two subscriptions apart, since both use the same owner pointer.
constexpr std::uintptr_t kSuccessTag = 1;
constexpr std::uintptr_t kFailureTag = 2;

framework::WebRequestComponent* WebRequests() {
    if (!GameEntryBase::HasCore()) return nullptr;
    return GameEntryBase::Core().GetComponent<framework::WebRequestComponent>();
}

}  // namespace

void NetService::InitData() {
    if (!GameEntryBase::HasQKConfig()) return;
    const std::string configured = ServerUrl();
    // Remembers the configured address, so ServerUrl() can fall back to it when the configuration
    // later yields none.
    if (!configured.empty()) mServerUrl = configured;
}

void NetService::DoDestroy() {
    // The event subscriptions stay; answers that still arrive find no entry and are dropped.
    mNetRequestDict.clear();
    mCustomWebRequestDict.clear();
}

std::string NetService::ServerUrl() const {
    if (GameEntryBase::HasQKConfig()) {
        const auto& config = GameEntryBase::QKConfig();
        // Read on every call, so a changed IsDebugTestUrl takes effect with the next request.
        std::string url = config.NetConfig(config.IsDebugTestUrl ? "TestUrl" : "OnlineUrl");
        if (!url.empty()) return url;
    }
    return mServerUrl;
}

void NetService::AddCustomWebRequest(int serialId, CustomWebRequest request) {
    // Registering the same serial id again replaces the earlier handler.
    mCustomWebRequestDict[serialId] = std::move(request);
}

nlohmann::ordered_json NetService::UserData(const NetData& nd) {
    nlohmann::ordered_json data;
    data["mCommand"] = nd.Command;
    // Carries the sequence number, as the envelope's field of the same name does.
    data["mTimestamp"] = std::to_string(nd.Index);
    data["lib-encoding"] = kEncoding;
    data["ThirdPartyUrl"] = nd.ThirdPartyUrl ? "True" : "False";
    return data;
}

std::string NetService::SynthesisedAnswer(const std::string& command, const std::string& timestamp,
                                          const nlohmann::json& data) {
    nlohmann::ordered_json msg;
    msg["mCommand"] = command;
    msg["mTimestamp"] = timestamp;
    msg["mData"] = data;
    nlohmann::ordered_json answer;
    answer["responseMsg"] = std::move(msg);
    return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool NetService::DecodeBody(std::string_view body, std::string& text, std::string& error) {
    // The cast matters: std::isspace is undefined for negative values, which a plain char can hold
    // for bytes above 127.
    while (!body.empty() && std::isspace(static_cast<unsigned char>(body.front())))
        body.remove_prefix(1);
    while (!body.empty() && std::isspace(static_cast<unsigned char>(body.back())))
        body.remove_suffix(1);
    std::string compressed;
    if (!framework::Base64::Decode(body, compressed, &error)) return false;
    return framework::GZip::Decompress(compressed, text, &error);
}

// Decodes first, then parses only to check the shape. Text that already has "responseMsg" is
// passed on exactly as decoded; a bare {"mCommand":"login"} becomes
// {"responseMsg":{"mCommand":"login"}}. Valid JSON that is not an object, such as an array, is
// wrapped as well.
bool NetService::ReadAnswer(std::string_view body, std::string& text, std::string& error) {
    if (!DecodeBody(body, text, error)) return false;
    nlohmann::json parsed;
    if (!engine::JsonRead::Parse(text, parsed, error)) {
        // The decoded text is dropped so that a caller never sees unparsable text beside a false
        // result.
        text.clear();
        return false;
    }
    if (!parsed.is_object() || !parsed.contains("responseMsg")) {
        nlohmann::json wrapped;
        wrapped["responseMsg"] = std::move(parsed);
        text = wrapped.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return true;
}

bool NetService::ShowNetLog() {
    return GameEntryBase::HasQKConfig() && GameEntryBase::QKConfig().IsShowNetLog();
}

bool NetService::HttpUrl(const NetData::Ptr& nd) {
    framework::WebRequestComponent* web = WebRequests();
    if (web == nullptr || !nd) return false;
    EnsureSubscribed();
    // An address set on the record takes precedence over the game server, for commands as well as
    // for outside requests.
    const std::string base = nd->UrlStr.empty() ? ServerUrl() : nd->UrlStr;
    framework::WebRequestInfo info;
    if (nd->ThirdPartyUrl) {
        // An outside request does not go through Serialize(), so Time is stamped here instead.
        nd->Time = QKTimeUtils::CurrentTimeMillis();
        info = framework::WebRequestInfo::Get(base, UserData(*nd));
    } else {
        // The parts are joined without a separator, so the base must end in a slash: a base ending
        // in "/" with the command "login" ends in "/login.action".
        const std::string address = base + nd->Command + ".action";
        const std::string text = nd->Serialize();
        const std::string encoded = framework::Base64::Encode(framework::GZip::Compress(text));
        // Log sizes only: the envelope carries the device and player ids.
        if (ShowNetLog()) {
            QKDebug::Log("Request '" + nd->Command + "' to " + address + ": " +
                         std::to_string(text.size()) + " bytes, " + std::to_string(encoded.size()) +
                         " encoded");
        }
        // A form field is percent-encoded, so Base64's '+' and '/' reach a form decoder intact.
        info =
            framework::WebRequestInfo::PostForm(address, {{"requestMsg", encoded}}, UserData(*nd));
    }
    info.headers.emplace_back("lib-encoding", kEncoding);
    // The record can only be filed after this call, because the serial id that links it to its
    // answer is issued here.
    const int serialId = web->AddWebRequest(std::move(info));
    mNetRequestDict[serialId] = {nd->Key(), nd->Index, nd->Command, std::to_string(nd->Index),
                                 nd->ThirdPartyUrl};
    return true;
}

// Runs before every request rather than once at start, so an event system created later gets its
// handlers too. Check() keeps a second subscription from being added, which would deliver each
// event twice.
void NetService::EnsureSubscribed() {
    if (!GameEntryBase::HasCore()) return;
    auto* events = GameEntryBase::Core().GetComponent<framework::EventSystem>();
    if (events == nullptr) return;
    using Success = framework::WebRequestSuccessEventArgs;
    using Failure = framework::WebRequestFailureEventArgs;
    if (!events->Check(Success::EventId, {this, kSuccessTag})) {
        events->Subscribe(Success::EventId, {this, kSuccessTag},
                          [this](const void*, const framework::GameEventArgs& e) {
                              OnWebRequestSuccess(static_cast<const Success&>(e));
                          });
    }
    if (!events->Check(Failure::EventId, {this, kFailureTag})) {
        events->Subscribe(Failure::EventId, {this, kFailureTag},
                          [this](const void*, const framework::GameEventArgs& e) {
                              OnWebRequestFailure(static_cast<const Failure&>(e));
                          });
    }
}

void NetService::OnWebRequestSuccess(const framework::WebRequestSuccessEventArgs& e) {
    if (const auto custom = mCustomWebRequestDict.find(e.SerialId);
        custom != mCustomWebRequestDict.end()) {
        // Moved out and erased before the call, so the handler may register or remove custom
        // requests without invalidating an iterator in use here.
        CustomWebRequest request = std::move(custom->second);
        mCustomWebRequestDict.erase(custom);
        request.Succeed(std::string(e.Text()));
        return;
    }
    const auto found = mNetRequestDict.find(e.SerialId);
    if (found == mNetRequestDict.end()) return;
    // Taken out by value because the erase below destroys the map entry, while key, index and
    // command are still needed for the answer.
    const RequestRecord record = std::move(found->second);
    mNetRequestDict.erase(found);
    auto& commands = CommandService::Instance();
    if (record.thirdParty) {
        // Any answer of an outside address proves it reachable, an empty one (204) too.
        commands.AddAnswer(record.key, record.index,
                           SynthesisedAnswer(record.command, record.timestamp, {{"mValue", ""}}));
        return;
    }
    // An empty body settles nothing: the command times out.
    if (e.WebResponseBytes.empty()) return;
    // Settles the command at once with an error answer under its own key, instead of leaving it to
    // run into its timeout. The command and sequence number come from the filed record, not from
    // the body that could not be read.
    const auto badAnswer = [&](const std::string& why) {
        QKDebug::LogWarning("The answer to '" + record.command + "' is refused: " + why);
        commands.AddAnswer(record.key, record.index,
                           SynthesisedAnswer(record.command, record.timestamp,
                                             {{"mError", CommandService::kErrorBadAnswer}}));
    };
    std::string text;
    std::string error;
    if (!ReadAnswer(e.Text(), text, error)) {
        badAnswer(error);
        return;
    }
    if (ShowNetLog()) {
        QKDebug::Log("responseJson：" + std::to_string(text.size()) + " bytes for '" +
                     record.command + "'");
    }
    // The key comes from the request's record, so whatever command name the body contains does not
    // decide which command is settled.
    commands.AddAnswer(record.key, record.index, std::move(text));
}

// Mirrors the success handler: custom requests first, then the filed record. Here the command gets
// a made-up answer with a "no answer" error, so a failed request is reported through the same path
// as a reply.
void NetService::OnWebRequestFailure(const framework::WebRequestFailureEventArgs& e) {
    if (const auto custom = mCustomWebRequestDict.find(e.SerialId);
        custom != mCustomWebRequestDict.end()) {
        CustomWebRequest request = std::move(custom->second);
        mCustomWebRequestDict.erase(custom);
        request.Fail(e.ErrorMessage);
        return;
    }
    const auto found = mNetRequestDict.find(e.SerialId);
    if (found == mNetRequestDict.end()) return;
    const RequestRecord record = std::move(found->second);
    mNetRequestDict.erase(found);
    CommandService::Instance().AddAnswer(
        record.key, record.index,
        SynthesisedAnswer(record.command, record.timestamp,
                          {{"mError", CommandService::kErrorNoAnswer}}));
    const std::string line = "The request '" + record.command + "' failed: " + e.ErrorMessage;
    // A failed outside request is logged as plain information, a failed game-server command as a
    // warning.
    if (record.thirdParty) {
        QKDebug::Log(line);
    } else {
        QKDebug::LogWarning(line);
    }
}

}  // namespace game
