/*
 * Walks the system's interface list until one IPv4 or IPv6 entry is up, running and not loopback.
 */
#include "game/platform/DeviceReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace game {

EnumNetWorkState DeviceReachability::Current() {
    ifaddrs* list = nullptr;
    // A failed query gives None, not No, which is kept for a list without such an interface.
    if (getifaddrs(&list) != 0) return EnumNetWorkState::None;
    bool reachable = false;
    for (const ifaddrs* it = list; it != nullptr && !reachable; it = it->ifa_next) {
        // The system may list an interface without an address.
        if (it->ifa_addr == nullptr) continue;
        const int family = it->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        const unsigned flags = it->ifa_flags;
        reachable =
            (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0;
    }
    freeifaddrs(list);
    return reachable ? EnumNetWorkState::Wifi : EnumNetWorkState::No;
}

}  // namespace game
