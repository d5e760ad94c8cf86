#pragma once
// Identifies one subscribed handler so that the same handler is never subscribed twice on a
// channel: the receiving object plus a tag telling apart the receiver's handlers (for
// example a small constant per handler method). An empty key (owner nullptr) is anonymous
// and never counts as a duplicate.

#include <cstdint>

namespace framework {

struct EventHandlerKey {
    const void* owner = nullptr;
    std::uintptr_t tag = 0;

    bool Empty() const { return owner == nullptr; }
    bool operator==(const EventHandlerKey&) const = default;
};

}  // namespace framework
