#pragma once
// Base of every record that travels on the EventSystem. A record is a pooled IReference:
// senders take it with ReferencePool::Acquire<T>(), fill it and hand it to EventSystem::Fire,
// which delivers it and releases it; handlers must not keep it after they return.

#include <cstdint>
#include <string_view>

#include "framework/IReference.h"

namespace framework {

class GameEventArgs : public IReference {
public:
    // The channel the record is delivered on.
    virtual int Id() const = 0;

    // A stable channel id for a record class that owns its channel (all records of the class
    // share it): a hash of a name unique to the class, e.g.
    //   static constexpr int EventId =
    //   GameEventArgs::MakeEventId("framework.LoadDataTableSuccess");
    // The result is at least 0x40000000, so it never meets the game's small numeric channels.
    static constexpr int MakeEventId(std::string_view uniqueName) {
        std::uint32_t hash = 2166136261u;  // FNV-1a
        for (char c : uniqueName) {
            hash ^= static_cast<std::uint8_t>(c);
            hash *= 16777619u;
        }
        return static_cast<int>((hash & 0x3FFFFFFFu) | 0x40000000u);
    }
};

}  // namespace framework
