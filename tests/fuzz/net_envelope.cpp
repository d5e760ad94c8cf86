// The game-server channel's envelope: an answer body (Base64 text of a gzip member of the
// JSON answer) read as the channel reads it and settled by the command service, once as the
// answer carried by a pending command's request and once as an answer naming its own
// command; and the request side, whose encoding of any text decodes back to that text.

#include <string>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "framework/Base64.h"
#include "framework/GZip.h"
#include "game/resources/CommandService.h"
#include "game/resources/NetData.h"
#include "game/resources/NetService.h"

namespace {

// A pending command of the name and index the seed answers use.
game::NetData::Ptr Pending(game::CommandService& commands) {
    auto nd = game::NetData::Create("fuzz", nlohmann::json::object(), nullptr);
    nd->Index = 1;
    commands.mCommandList[nd->Key()] = nd;
    return nd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const auto body = fuzz::Text(data, size);
    auto& commands = game::CommandService::Instance();

    std::string text;
    std::string error;
    if (!game::NetService::ReadAnswer(body, text, error)) {
        fuzz::Require(!error.empty() && text.empty(), "a refused body names a reason");
    } else {
        const auto answer = nlohmann::json::parse(text, nullptr, false);
        fuzz::Require(answer.is_object() && answer.contains("responseMsg"),
                      "an accepted answer is an object with a message");
        const auto nd = Pending(commands);
        commands.AddAnswer(nd->Key(), nd->Index, text);
        commands.Tick();
        fuzz::Require(commands.WaitingCount() == 0, "the loop takes every waiting answer");
        fuzz::Require(commands.FindCommand(nd->Key()) == nullptr || nd->ErrorCode == 0,
                      "a failed command is no longer pending");
        Pending(commands);
        commands.AddExecuteCommand(text);
        commands.Tick();
        commands.DoDestroy();
    }

    // The request side: what the channel sends decodes back to the envelope's text.
    const std::string sent =
        framework::Base64::Encode(framework::GZip::Compress(std::string(body)));
    std::string back;
    fuzz::Require(game::NetService::DecodeBody(sent, back, error), "a sent envelope decodes");
    fuzz::Require(back == body, "a sent envelope decodes to its text");
    return 0;
}
