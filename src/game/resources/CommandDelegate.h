#pragma once
// Interprets the answers of the game-server channel. The active delegate reads a
// successful answer's data into the command's ResponseData, is told of failed commands,
// and is the way game code hands a command to the channel. This base reads the channel's
// built-in vocabulary into its small value records; the game installs CommandHandler.

#include <string>

#include "game/resources/NetData.h"

namespace game {

class CommandDelegate {
public:
    virtual ~CommandDelegate();

    // The active interpreter; null until one is installed.
    static inline CommandDelegate* Delegate = nullptr;

    // Reads `data` (the answer's "mData" as JSON text) into `nd.ResponseData`.
    virtual void ExecuteCommand(NetData& nd, const std::string& data);
    // Hands a command to the command service.
    virtual void AddCommand(const NetData::Ptr& nd);
    // A command failed (an error answer, a failed request or a timeout).
    virtual void ErrorCommand(NetData& nd) { (void)nd; }
};

}  // namespace game
