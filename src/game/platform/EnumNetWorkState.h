#pragma once
// How the device reaches a network. AloneAPPNotNet: the device reports a connection but
// the game's own reachability check fails.

#include <cstdint>

namespace game {

enum class EnumNetWorkState : std::int32_t {
    None = -1,
    No = 0,
    Wifi = 1,
    Mobile = 2,
    AloneAPPNotNet = 3
};

}  // namespace game
