#pragma once
// A multicast callback list: listeners are called in the order they were added. A listener
// may add or remove listeners (itself included) while the event is being invoked; changes
// take effect from the next invocation.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Identifies one listener of one event; 0 is "no listener".
using ListenerId = std::uint64_t;

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // Adds a listener and returns its id. An empty handler is ignored (returns 0).
    ListenerId Add(Handler handler) { return AddKeyed(0, std::move(handler)); }

    // Adds a listener under a caller-chosen key (for example the address of the owning
    // object). Adding a second listener under a non-zero key already present does nothing
    // and returns the existing id, so a handler cannot be registered twice.
    ListenerId AddKeyed(std::uintptr_t key, Handler handler) {
        if (!handler) return 0;
        if (key != 0) {
            for (const auto& e : m_Entries) {
                if (e.key == key && e.alive) return e.id;
            }
        }
        const ListenerId id = ++m_NextId;
        m_Entries.push_back({id, key, std::move(handler), true});
        return id;
    }

    void Remove(ListenerId id) {
        for (auto& e : m_Entries) {
            if (e.id == id) e.alive = false;
        }
        Compact();
    }

    void RemoveKeyed(std::uintptr_t key) {
        for (auto& e : m_Entries) {
            if (e.key == key) e.alive = false;
        }
        Compact();
    }

    void Clear() {
        for (auto& e : m_Entries) e.alive = false;
        Compact();
    }

    bool Empty() const {
        for (const auto& e : m_Entries) {
            if (e.alive) return false;
        }
        return true;
    }

    std::size_t Count() const {
        std::size_t n = 0;
        for (const auto& e : m_Entries) n += e.alive ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        ++m_Invoking;
        const std::size_t count = m_Entries.size();
        for (std::size_t i = 0; i < count && i < m_Entries.size(); ++i) {
            if (!m_Entries[i].alive) continue;
            // Copy the handler: the listener may remove itself while it runs.
            auto handler = m_Entries[i].handler;
            handler(args...);
        }
        --m_Invoking;
        Compact();
    }

    void operator()(Args... args) { Invoke(args...); }

private:
    struct Entry {
        ListenerId id;
        std::uintptr_t key;
        Handler handler;
        bool alive;
    };

    void Compact() {
        if (m_Invoking > 0) return;
        std::erase_if(m_Entries, [](const Entry& e) { return !e.alive; });
    }

    std::vector<Entry> m_Entries;
    ListenerId m_NextId = 0;
    int m_Invoking = 0;
};

}  // namespace engine
