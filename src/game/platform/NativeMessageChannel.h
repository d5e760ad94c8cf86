#pragma once
// The named-receiver channel from the native service into the game. The native side (a
// Java thread, the desktop simulator, a test) posts a message naming a receiver object, a
// method and one text; the message waits in a thread-safe queue and is delivered on the
// main thread, in posting order, when the frame loop calls Deliver(). Receivers are the
// game objects that register a handler under their name.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game {

class NativeMessageChannel {
public:
    using Handler = std::function<void(const std::string& method, const std::string& text)>;

    struct Message {
        std::string receiver;
        std::string method;
        std::string text;
    };

    // The channel of the process (the native entry point of JNI is a free function).
    static NativeMessageChannel& Shared();

    // Any thread.
    void Post(std::string receiver, std::string method, std::string text);
    std::size_t PendingCount() const;

    // Main thread. A second registration under a name replaces the first.
    void Register(const std::string& receiver, Handler handler);
    void Unregister(const std::string& receiver);
    // Hands every queued message to its receiver; a message for an unknown receiver is
    // logged and dropped. Messages posted while delivering wait for the next call.
    void Deliver();
    // Drops every queued message (a restart).
    void Clear();

private:
    mutable std::mutex m_Mutex;
    std::vector<Message> m_Queue;
    std::vector<Message> m_Work;
    std::unordered_map<std::string, Handler> m_Receivers;
};

}  // namespace game
