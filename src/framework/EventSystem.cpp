/*
 * Posted records wait in a mutex-guarded queue, which Update swaps out whole and delivers without
 * the lock, while FireNow goes straight to the same Deliver step. Subscriptions live in one list
 * per channel. During a delivery, removal only marks an entry dead, and Compact erases the dead
 * ones once no delivery runs on that channel. Each record goes back to the ReferencePool after its
 * delivery, or undelivered when its queue is dropped.
 */
#include "framework/EventSystem.h"

#include <exception>
#include <string>

#include "engine/Log.h"
#include "framework/ReferencePool.h"

namespace framework {

EventSystem::~EventSystem() {
    ReleaseQueue(m_Queue);
    ReleaseQueue(m_Delivering);
}

void EventSystem::Update(const engine::FrameTime& /*frame*/) {
    {
        // The lock covers only the swap. Handlers run after it is released, because one that calls
        // Fire takes this same non-recursive mutex and would otherwise deadlock.
        std::lock_guard lock(m_QueueMutex);
        if (m_Queue.empty()) return;
        // Only what was queued before this update is delivered now; handlers that post go
        // to the fresh queue and are seen next update.
        m_Delivering.swap(m_Queue);
    }
    for (std::size_t i = 0; i < m_Delivering.size(); ++i) {
        // The entry is copied and its pointer cleared before delivery, since a handler may call
        // Shutdown, which releases and empties m_Delivering. The cleared pointer keeps this record
        // from being released twice, and the emptied list ends the loop.
        Queued item = m_Delivering[i];
        m_Delivering[i].e = nullptr;
        Deliver(item.sender, *item.e);
        ReferencePool::Release(item.e);
    }
    m_Delivering.clear();
}

void EventSystem::Shutdown() {
    std::vector<Queued> dropped;
    {
        std::lock_guard lock(m_QueueMutex);
        dropped.swap(m_Queue);
    }
    ReleaseQueue(dropped);
    ReleaseQueue(m_Delivering);
    if (m_DispatchDepth == 0) {
        m_Channels.clear();
        return;
    }
    // Called from inside a handler: the channel being delivered must outlive the call.
    for (auto& [id, channel] : m_Channels) {
        for (auto& s : channel.subscriptions) s.alive = false;
    }
}

EventSystem::SubscriptionId EventSystem::Subscribe(int id, Handler handler) {
    return Subscribe(id, EventHandlerKey{}, std::move(handler));
}

EventSystem::SubscriptionId EventSystem::Subscribe(int id, EventHandlerKey key, Handler handler) {
    if (!handler) {
        engine::Log::Error("Event handler is invalid.");
        return 0;
    }
    if (!key.Empty() && Check(id, key)) {
        engine::Log::Error("Event handler is duplicate.");
        return 0;
    }
    // Incrementing first makes the first id 1, so 0 stays free for "none". Shutdown does not reset
    // the counter, so an old id cannot match a later subscription.
    const SubscriptionId subscription = ++m_NextId;
    m_Channels[id].subscriptions.push_back({subscription, key, std::move(handler), true});
    return subscription;
}

bool EventSystem::Unsubscribe(SubscriptionId subscription) {
    if (subscription == 0) return false;
    for (auto& [id, channel] : m_Channels) {
        for (auto& s : channel.subscriptions) {
            if (s.id != subscription || !s.alive) continue;
            s.alive = false;
            // Compact may erase from the list being walked, so the function returns right after it
            // instead of continuing the loop.
            Compact(channel);
            return true;
        }
    }
    return false;
}

bool EventSystem::Unsubscribe(int id, EventHandlerKey key) {
    // Anonymous handlers all carry the empty key, so matching on it would remove whichever of them
    // came first.
    if (key.Empty()) return false;
    auto it = m_Channels.find(id);
    if (it == m_Channels.end()) return false;
    for (auto& s : it->second.subscriptions) {
        if (!s.alive || !(s.key == key)) continue;
        s.alive = false;
        Compact(it->second);
        return true;
    }
    return false;
}

bool EventSystem::Check(int id, EventHandlerKey key) const {
    auto it = m_Channels.find(id);
    if (it == m_Channels.end()) return false;
    for (const auto& s : it->second.subscriptions) {
        if (s.alive && s.key == key) return true;
    }
    return false;
}

std::size_t EventSystem::Count(int id) const {
    auto it = m_Channels.find(id);
    if (it == m_Channels.end()) return 0;
    std::size_t n = 0;
    for (const auto& s : it->second.subscriptions) n += s.alive ? 1 : 0;
    return n;
}

std::size_t EventSystem::EventCount() const {
    std::lock_guard lock(m_QueueMutex);
    return m_Queue.size();
}

void EventSystem::Fire(const void* sender, GameEventArgs* e) {
    if (e == nullptr) {
        engine::Log::Error("Event is invalid.");
        return;
    }
    std::lock_guard lock(m_QueueMutex);
    m_Queue.push_back({sender, e});
}

void EventSystem::FireNow(const void* sender, GameEventArgs* e) {
    if (e == nullptr) {
        engine::Log::Error("Event is invalid.");
        return;
    }
    Deliver(sender, *e);
    ReferencePool::Release(e);
}

void EventSystem::Deliver(const void* sender, GameEventArgs& e) {
    const int id = e.Id();
    auto it = m_Channels.find(id);
    if (it == m_Channels.end()) return;
    // This reference stays valid when a handler subscribes to a new channel, as unordered_map
    // keeps its elements in place on a rehash.
    Channel& channel = it->second;
    ++channel.dispatching;
    ++m_DispatchDepth;
    // Handlers subscribed while this record is delivered wait for the next record; handlers
    // unsubscribed meanwhile are skipped at once.
    const std::size_t count = channel.subscriptions.size();
    // With three subscriptions, a fourth added by the first handler leaves count at 3. Indexing is
    // needed because that push_back may move the vector's storage.
    for (std::size_t i = 0; i < count; ++i) {
        if (!channel.subscriptions[i].alive) continue;
        Handler handler = channel.subscriptions[i].handler;  // may unsubscribe itself
        try {
            handler(sender, e);
        } catch (const std::exception& ex) {
            engine::Log::Error("Event handler on channel " + std::to_string(id) +
                               " failed: " + ex.what());
        } catch (...) {
            engine::Log::Error("Event handler on channel " + std::to_string(id) + " failed.");
        }
    }
    --m_DispatchDepth;
    --channel.dispatching;
    Compact(channel);
}

void EventSystem::Compact(Channel& channel) {
    // Erasing now would shift entries under the index loop in Deliver. With nested deliveries on
    // one channel, only the outermost gets past this check.
    if (channel.dispatching > 0) return;
    std::erase_if(channel.subscriptions, [](const Subscription& s) { return !s.alive; });
}

void EventSystem::ReleaseQueue(std::vector<Queued>& queue) {
    for (auto& item : queue) {
        if (item.e != nullptr) ReferencePool::Release(item.e);
    }
    queue.clear();
}

}  // namespace framework
