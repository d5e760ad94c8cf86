#pragma once
// The game's interpreter of game-server answers: a successful answer's data is kept as its
// JSON text, and the "hotter" command's answer is read as a build record. It becomes the
// active delegate when first used.

#include <string>

#include <nlohmann/json.hpp>

#include "game/resources/CommandDelegate.h"

namespace game {

class CommandHandler : public CommandDelegate {
public:
    // The handler, installed as the active delegate on first use.
    static CommandHandler& Instance();

    void ExecuteCommand(NetData& nd, const std::string& data) override;
    void AddCommand(const NetData::Ptr& nd) override;
    // A socket command (no callback, not queued, asynchronous, JSON).
    void AddCommand(const std::string& command, nlohmann::json data);
    // Arms the command service's answer loop again.
    void RestarTimer();
    // Asks the common server for its "properties" (the answer is not used).
    void TestProperties();

private:
    CommandHandler() { Delegate = this; }
};

}  // namespace game
