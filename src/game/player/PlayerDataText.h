#pragma once
// Writes the player record's stored text straight into a string, byte for byte what the
// JSON library would write for it (member order, null for a list remembered as missing,
// the shortest float), without building a JSON tree first: a save happens inside a frame,
// and a record of thousands of stages must cost the frame well under a millisecond.

#include <string>

#include "game/player/PlayerData.h"

namespace game {

class PlayerDataText {
public:
    static std::string Write(const PlayerData& data);
};

}  // namespace game
