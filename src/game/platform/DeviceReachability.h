#pragma once
// How this machine reaches a network, in the terms the platform component uses: no
// interface up but loopback → No; any other interface up with an address → Wifi (a local
// area network). Desktops have no carrier, so Mobile is never reported here.

#include "game/platform/EnumNetWorkState.h"

namespace game {

class DeviceReachability {
public:
    static EnumNetWorkState Current();
};

}  // namespace game
