#pragma once
// A record that can live in the ReferencePool: Clear() returns it to its freshly made state
// before it is handed out again.

namespace framework {

class IReference {
public:
    virtual ~IReference() = default;
    // Drops every value the record holds (payloads, texts, user data).
    virtual void Clear() = 0;
};

}  // namespace framework
