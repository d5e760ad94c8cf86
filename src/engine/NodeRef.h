#pragma once
// A weak handle to a node: Get() answers the node while it lives and null from the moment
// it is destroyed (even before the deferred teardown at the end of the frame). Code that
// keeps a node beyond the current call keeps one of these, never a raw pointer.

#include <memory>

namespace engine {

class Node;

class NodeRef {
public:
    NodeRef() = default;

    Node* Get() const { return m_Slot ? m_Slot->node : nullptr; }
    Node* operator->() const { return Get(); }
    Node& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const NodeRef& o) const { return Get() == o.Get(); }
    bool operator==(const Node* n) const { return Get() == n; }
    void Reset() { m_Slot.reset(); }

    // The shared cell a node clears when it is destroyed. Only Node creates these.
    struct Slot {
        Node* node = nullptr;
    };

private:
    friend class Node;
    explicit NodeRef(std::shared_ptr<Slot> slot) : m_Slot(std::move(slot)) {}
    std::shared_ptr<Slot> m_Slot;
};

}  // namespace engine
