#pragma once
// One unlock condition the game server lists (no fields are read in this build).

namespace game {

struct QKCondition {};

}  // namespace game
