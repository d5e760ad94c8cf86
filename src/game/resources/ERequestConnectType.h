#pragma once
// How a command travels: over HTTP, or over a socket (no socket interface is built in, so
// socket commands are accepted and dropped).

#include <cstdint>

namespace game {

enum class ERequestConnectType : std::int32_t {
    RCT_NONE = 0,
    RCT_Http = 1,
    RCT_SocketIO = 2,
    RCT_WSocket = 3
};

}  // namespace game
