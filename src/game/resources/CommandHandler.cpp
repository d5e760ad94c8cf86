/*
 * Keeps answers as JSON text for the game, parses the one build record, and offers shortcuts for
 * sending commands. Commands go out through the command service, which hands successful answers
 * back to whichever delegate is active. Fetching the instance is what makes this one active.
 */
#include "game/resources/CommandHandler.h"

#include "game/app/BuildInfo.h"
#include "game/app/GameEntryBase.h"
#include "game/app/QKDebug.h"
#include "game/data/QKConfigComponent.h"
#include "game/resources/CommandService.h"

namespace game {

CommandHandler& CommandHandler::Instance() {
    // Lives for the process, like the services it works with.
    static CommandHandler* const handler = new CommandHandler();
    // Set on every call, so fetching the handler takes the role back from a delegate installed in
    // between.
    Delegate = handler;
    return *handler;
}

void CommandHandler::ExecuteCommand(NetData& nd, const std::string& data) {
    if (nd.RequestConnectType == ERequestConnectType::RCT_WSocket) return;
    // The text is stored first and replaced only when a build record can be read, so the receiver
    // of a "hotter" answer may find either form.
    nd.ResponseData = data;
    if (nd.Command != "hotter") return;
    if (auto info = BuildInfo::Parse(data)) {
        nd.ResponseData = *info;
    } else {
        QKDebug::LogWarning("The answer of 'hotter' is not a build record.");
    }
}

void CommandHandler::AddCommand(const NetData::Ptr& nd) {
    CommandService::Instance().AddCommand(nd);
}

void CommandHandler::AddCommand(const std::string& command, nlohmann::json data) {
    auto nd = NetData::Create(command, std::move(data), nullptr, false, true, true);
    // Has to be set before the hand-over, because the command service chooses the channel by it.
    nd->RequestConnectType = ERequestConnectType::RCT_WSocket;
    AddCommand(nd);
}

// InitData replaces the timer only; pending commands and waiting answers are kept.
void CommandHandler::RestarTimer() {
    CommandService::Instance().InitData();
}

void CommandHandler::TestProperties() {
    auto nd = NetData::Create("properties", nullptr, [](CallBackStatus, NetData&) {});
    if (GameEntryBase::HasQKConfig()) {
        const auto& config = GameEntryBase::QKConfig();
        // Without a configuration the command keeps the address it was created with.
        nd->UrlStr = config.NetConfig(config.IsDebugTestUrl ? "CommoTestUrl" : "CommonUrl");
    }
    AddCommand(nd);
}

}  // namespace game
