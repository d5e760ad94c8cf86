#pragma once
// A life token an object embeds to own timers and tweens that are not bound to a node:
// when the object (and so its TimerOwner) is destroyed, everything registered under it
// stops on the next update. Copying gives a new, separate owner.

#include <functional>
#include <memory>

namespace engine {

class TimerOwner {
public:
    TimerOwner() : m_Token(std::make_shared<char>(0)) {}
    TimerOwner(const TimerOwner&) : TimerOwner() {}
    TimerOwner& operator=(const TimerOwner&) { return *this; }

    // The key under which timers and tweens of this owner are grouped.
    const void* Key() const { return this; }
    // A check that answers false once this owner is gone.
    std::function<bool()> AliveCheck() const {
        std::weak_ptr<char> weak = m_Token;
        return [weak] { return !weak.expired(); };
    }

private:
    std::shared_ptr<char> m_Token;
};

}  // namespace engine
