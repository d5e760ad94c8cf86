#pragma once
// Posting and subscribing game notifications. A notification is a channel id plus a text
// key; delivery is deferred to the event system's next update, in posting order, so a
// sender may post and then change its state and every receiver sees the changed state.
// A receiver identifies each of its handlers with a key (its own address and a tag), so
// subscribing the same handler twice subscribes it once.

#include <any>
#include <cstdint>
#include <functional>
#include <string>

#include "framework/EventHandlerKey.h"
#include "framework/EventSystem.h"

namespace game {

class QKNotification {
public:
    using Handler = framework::EventSystem::Handler;

    // Key of one handler of `owner`; `tag` tells apart the owner's handlers.
    static framework::EventHandlerKey Key(const void* owner, std::uintptr_t tag = 0) {
        return {owner, tag};
    }

    static void Push(const void* sender, int eventId, const std::string& key, std::any userData = {});

    static void SubscribeNotification(int eventId, framework::EventHandlerKey key, Handler handler);
    static void AddNotification(int eventId, framework::EventHandlerKey key, Handler handler) {
        SubscribeNotification(eventId, key, std::move(handler));
    }
    static void UnsubscribeNotification(int eventId, framework::EventHandlerKey key);
    static void RemoveNotification(int eventId, framework::EventHandlerKey key) {
        UnsubscribeNotification(eventId, key);
    }
};

}  // namespace game
