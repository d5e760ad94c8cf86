/*
 * Carries messages from posting threads to handlers run by Deliver. The mutex guards only m_Queue;
 * m_Receivers and m_Work are unlocked, so registration and delivery must stay on one thread.
 */
#include "game/platform/NativeMessageChannel.h"

#include "engine/Log.h"

namespace game {

NativeMessageChannel& NativeMessageChannel::Shared() {
    static NativeMessageChannel channel;
    return channel;
}

void NativeMessageChannel::Post(std::string receiver, std::string method, std::string text) {
    std::lock_guard lock(m_Mutex);
    m_Queue.push_back({std::move(receiver), std::move(method), std::move(text)});
}

std::size_t NativeMessageChannel::PendingCount() const {
    std::lock_guard lock(m_Mutex);
    return m_Queue.size();
}

void NativeMessageChannel::Register(const std::string& receiver, Handler handler) {
    m_Receivers[receiver] = std::move(handler);
}

void NativeMessageChannel::Unregister(const std::string& receiver) {
    m_Receivers.erase(receiver);
}

void NativeMessageChannel::Deliver() {
    {
        std::lock_guard lock(m_Mutex);
        if (m_Queue.empty()) return;
        // Swapping keeps the lock short and lets handlers run without it, so a handler can call
        // Post without deadlocking on m_Mutex.
        m_Work.swap(m_Queue);
    }
    for (const Message& message : m_Work) {
        const auto it = m_Receivers.find(message.receiver);
        if (it == m_Receivers.end()) {
            engine::Log::Warning("Native message " + message.method + " for unknown receiver '" +
                                 message.receiver + "' dropped");
            continue;
        }
        // Copied: a handler may register or unregister receivers.
        Handler handler = it->second;
        handler(message.method, message.text);
    }
    // m_Work must be empty before the next swap, or delivered messages would return to the queue.
    m_Work.clear();
}

void NativeMessageChannel::Clear() {
    std::lock_guard lock(m_Mutex);
    // A batch already swapped into m_Work is not affected.
    m_Queue.clear();
}

}  // namespace game
