#pragma once
// One object of the scene tree: a name, an active flag, a rectangle transform, components
// and children it owns. Destroying a node is deferred to the end of the frame, but its
// NodeRefs turn null at once and it is skipped by updates, drawing and raycasts from then on.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/NodeRef.h"
#include "engine/RectTransform.h"

namespace engine {

class Node {
public:
    explicit Node(std::string name = "Node");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }

    RectTransform& Transform() { return m_Transform; }
    const RectTransform& Transform() const { return m_Transform; }

    NodeRef Ref();

    // --- hierarchy -------------------------------------------------------------------
    Node* Parent() const { return m_Parent; }
    Node* Root();
    // Creates a child (last sibling) and returns it; the parent owns it.
    Node* CreateChild(std::string name);
    // Takes ownership of `child` and inserts it at `index` (-1 or past the end: last).
    Node* AddChild(std::unique_ptr<Node> child, int index = -1);
    // Moves this node under `newParent` (last sibling). With `worldPositionStays` the node
    // keeps its world position, rotation and scale where the new parent allows. Moving a
    // node under itself or its descendants, or a destroyed node, is refused (false).
    bool SetParent(Node* newParent, bool worldPositionStays = false);
    // Takes the node out of its parent and hands it to the caller.
    std::unique_ptr<Node> Detach();

    std::size_t ChildCount() const { return m_Children.size(); }
    Node* Child(std::size_t index) const;
    const std::vector<std::unique_ptr<Node>>& Children() const { return m_Children; }
    bool IsAncestorOf(const Node* other) const;

    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Direct child by name (the first one), or null.
    Node* FindChild(std::string_view name) const;
    // A path of child names joined by '/' below this node ("UI/UICamera"); an empty path
    // is this node. Destroyed nodes are not found.
    Node* Find(std::string_view path) const;
    // First node named `name` anywhere below this node, depth first.
    Node* FindInDescendants(std::string_view name) const;
    // Names from the root's child down to this node, joined by '/'.
    std::string Path() const;

    // Destroys the node and everything below it at the end of the frame (at once when no
    // app runs). NodeRefs expire immediately.
    void Destroy();
    bool IsDestroyed() const { return m_Destroyed; }
    // Destroys every child (deferred like Destroy).
    void DestroyChildren();

    // --- activity ----------------------------------------------------------------------
    bool ActiveSelf() const { return m_ActiveSelf; }
    bool ActiveInHierarchy() const { return m_ActiveInHierarchy; }
    void SetActive(bool active);

    // --- components ----------------------------------------------------------------------
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    // Takes a component made elsewhere (the template factory).
    Component* AddComponent(std::unique_ptr<Component> component) {
        Component* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : m_Components) {
            if (c->m_Destroyed) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_Components) {
            if (c->m_Destroyed) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    // This node first, then descendants depth first; inactive nodes are skipped unless
    // `includeInactive`.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_ActiveInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : m_Children) {
            if (child->m_Destroyed) continue;
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // This node first, then its ancestors.
    template <typename T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->m_Parent) {
            if (T* t = n->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }

private:
    friend class App;
    friend class Component;
    friend class RectTransform;

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (m_Destroyed) return;
        if (!includeInactive && !m_ActiveInHierarchy) return;
        for (const auto& c : m_Components) {
            if (c->m_Destroyed) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        for (const auto& child : m_Children) child->CollectInChildren<T>(out, includeInactive);
    }

    void Attach(std::unique_ptr<Component> component);
    void UpdateActiveInHierarchy(bool parentActive);
    void ActivateComponents();
    void DeactivateComponents();
    void MarkDestroyed();
    void TearDown();
    void RemoveDestroyedComponents();
    static void AwakeComponent(Component& c);
    static void FinalizeComponent(Component& c);

    std::string m_Name;
    Node* m_Parent = nullptr;
    std::vector<std::unique_ptr<Node>> m_Children;
    std::vector<std::unique_ptr<Component>> m_Components;
    RectTransform m_Transform;
    std::shared_ptr<NodeRef::Slot> m_RefSlot;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = true;
    bool m_Destroyed = false;
    bool m_TornDown = false;
};

}  // namespace engine
