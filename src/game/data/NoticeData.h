#pragma once
// One notice the game server lists (no fields are read in this build).

namespace game {

struct NoticeData {};

}  // namespace game
