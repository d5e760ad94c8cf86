#pragma once
// Writes the player record's stored text straight into a string, byte for byte what the
// JSON library would write for it (member order, null for a list remembered as missing,
// the shortest float), without building a JSON tree first: the settings store's writer
// thread makes it for every save, and a record of thousands of stages must not make a save
// much dearer than the disk's own write of it.

#include <string>

#include "game/player/PlayerData.h"

namespace game {

class PlayerDataText {
public:
    static std::string Write(const PlayerData& data);
    // Appends the same text to `text`.
    static void Append(const PlayerData& data, std::string& text);
    // Appends the text as a JSON string (quoted and escaped), as the settings file holds it.
    static void AppendJsonString(const PlayerData& data, std::string& out);
};

}  // namespace game
