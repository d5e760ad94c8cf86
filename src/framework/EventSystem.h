#pragma once
// The publish/subscribe event queue keyed by integer channel. Fire() queues a record; the
// next Update() delivers every record queued before it started, in posting order, on the
// main thread, and then returns each record to the ReferencePool. A record fired while
// Update() is delivering (a handler posting another event) is delivered in the following
// Update(), after the current handler and every other record of this update: so a sender
// may post and then change its state, and every handler reads the changed state.
// FireNow() delivers at once. Fire() may be called from any thread; everything else
// belongs to the main thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "framework/EventHandlerKey.h"
#include "framework/FrameworkComponent.h"
#include "framework/GameEventArgs.h"

namespace framework {

class EventSystem final : public FrameworkComponent {
public:
    // sender: whoever posted (may be nullptr); the record is valid only during the call.
    using Handler = std::function<void(const void* sender, const GameEventArgs& e)>;
    // Identifies one subscription; 0 is "none".
    using SubscriptionId = std::uint64_t;

    EventSystem() = default;
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    int Priority() const override { return 100; }
    const char* Name() const override { return "Event"; }
    void Update(const engine::FrameTime& frame) override;
    // Drops every queued record (released to the pool) and every subscription.
    void Shutdown() override;

    // Subscribes an anonymous handler. An empty handler is refused (returns 0).
    SubscriptionId Subscribe(int id, Handler handler);
    // Subscribes a handler under a key. A second subscription of the same non-empty key on
    // the same channel is refused: it logs the error "Event handler is duplicate." and
    // returns 0, leaving the first subscription in place. Callers that re-subscribe on every
    // open ask Check() first, so a handler is only ever subscribed once.
    SubscriptionId Subscribe(int id, EventHandlerKey key, Handler handler);

    // Returns false when nothing was subscribed under that id or key (not an error).
    bool Unsubscribe(SubscriptionId subscription);
    bool Unsubscribe(int id, EventHandlerKey key);

    // Whether the key is subscribed on the channel.
    bool Check(int id, EventHandlerKey key) const;
    // Number of live handlers on the channel.
    std::size_t Count(int id) const;
    // Number of records waiting for the next Update().
    std::size_t EventCount() const;

    // Queues the record; the event system owns it from here and releases it to the
    // ReferencePool after delivery (or when the queue is dropped). nullptr is ignored with
    // an error log. A record nobody listens to is simply released.
    void Fire(const void* sender, GameEventArgs* e);
    // Delivers the record to the channel's handlers now, then releases it.
    void FireNow(const void* sender, GameEventArgs* e);

private:
    struct Subscription {
        SubscriptionId id;
        EventHandlerKey key;
        Handler handler;
        bool alive;
    };
    struct Channel {
        std::vector<Subscription> subscriptions;
        int dispatching = 0;
    };
    struct Queued {
        const void* sender;
        GameEventArgs* e;
    };

    void Deliver(const void* sender, GameEventArgs& e);
    void Compact(Channel& channel);
    void ReleaseQueue(std::vector<Queued>& queue);

    std::unordered_map<int, Channel> m_Channels;
    SubscriptionId m_NextId = 0;
    int m_DispatchDepth = 0;
    mutable std::mutex m_QueueMutex;
    std::vector<Queued> m_Queue;
    std::vector<Queued> m_Delivering;  // kept between updates so an idle frame allocates nothing
};

}  // namespace framework
