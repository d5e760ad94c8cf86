#pragma once
// One mail the game server lists (no fields are read in this build).

namespace game {

struct QKMail {};

}  // namespace game
