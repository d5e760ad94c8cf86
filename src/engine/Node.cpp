/*
 * Runs a tree of nodes in which a parent owns its children, and drives component callbacks from
 * changes to that tree. Adding, detaching and switching a node on or off meet in
 * UpdateActiveInHierarchy, which enables or disables components downwards. Destruction has two
 * steps: marking, which empties references at once, and tearing down, which runs the final
 * callbacks while the objects still exist. Callbacks may change the tree, so flags are updated
 * before the calls and loops check sizes again as they go.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/App.h"
#include "engine/Log.h"

namespace engine {

Node::Node(std::string name) : m_Name(std::move(name)), m_Transform(*this) {}

Node::~Node() {
    if (m_RefSlot) m_RefSlot->node = nullptr;
    // Callbacks run here, while children and components are still alive; the children's own
    // destructors then find TearDown already done.
    TearDown();
    if (App* app = App::Current()) app->ForgetNode(this);
    // Children go first: their components may still look at this node while they finish.
    while (!m_Children.empty()) m_Children.pop_back();
    while (!m_Components.empty()) m_Components.pop_back();
}

NodeRef Node::Ref() {
    if (m_Destroyed) return NodeRef{};
    // All references to a node share one slot, so clearing its pointer empties them together.
    if (!m_RefSlot) m_RefSlot = std::make_shared<NodeRef::Slot>(NodeRef::Slot{this});
    return NodeRef{m_RefSlot};
}

Node* Node::Root() {
    Node* n = this;
    while (n->m_Parent) n = n->m_Parent;
    return n;
}

Node* Node::CreateChild(std::string name) {
    return AddChild(std::make_unique<Node>(std::move(name)));
}

Node* Node::AddChild(std::unique_ptr<Node> child, int index) {
    if (!child) return nullptr;
    if (child.get() == this || child->IsAncestorOf(this)) {
        Log::Error("Node: cannot add '" + child->m_Name + "' below itself");
        return nullptr;
    }
    Node* raw = child.get();
    raw->m_Parent = this;
    if (index < 0 || index >= static_cast<int>(m_Children.size())) {
        m_Children.push_back(std::move(child));
    } else {
        m_Children.insert(m_Children.begin() + index, std::move(child));
    }
    raw->m_Transform.MarkSubtreeDirty();
    // The child is already linked and placed, so callbacks that run now see its new parent.
    raw->UpdateActiveInHierarchy(m_ActiveInHierarchy);
    return raw;
}

std::unique_ptr<Node> Node::Detach() {
    if (!m_Parent) return nullptr;
    auto& siblings = m_Parent->m_Children;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const std::unique_ptr<Node>& n) { return n.get() == this; });
    if (it == siblings.end()) return nullptr;
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    m_Parent = nullptr;
    m_Transform.MarkSubtreeDirty();
    // A node without a parent counts as under an active one, so its own flag alone decides.
    UpdateActiveInHierarchy(true);
    return self;
}

bool Node::SetParent(Node* newParent, bool worldPositionStays) {
    if (!newParent) {
        App* app = App::Current();
        if (!app) return false;
        newParent = &app->Root();
    }
    if (m_Destroyed || newParent->m_Destroyed || newParent == this || IsAncestorOf(newParent)) {
        return false;
    }
    if (!m_Parent) {
        Log::Error("Node: '" + m_Name + "' has no parent that owns it; add it with AddChild");
        return false;
    }
    if (newParent == m_Parent) return true;
    // Read before the move, because afterwards the node sits under another parent and its world
    // matrix may differ.
    const Matrix2D world = m_Transform.WorldMatrix();
    std::unique_ptr<Node> self = Detach();
    newParent->AddChild(std::move(self));
    if (!worldPositionStays) return true;

    // The local transform that keeps the world one: rotation and scale from the matrix,
    // then the anchored position that puts the pivot back where it was.
    const Matrix2D parentWorld = newParent->m_Transform.WorldMatrix();
    const Matrix2D local = parentWorld.Inverse() * world;
    // sx is the length of the matrix's first column, and the determinant gives sy its sign, so
    // mirroring survives. For a, b, c, d of 0, 2, -3, 0, sx is 2, sy is 6 / 2 = 3 and the rotation
    // is 90 degrees. Shear cannot be expressed this way and is lost.
    const float sx = std::sqrt(local.a * local.a + local.b * local.b);
    const float sy = sx > 0 ? local.Determinant() / sx : 0.0f;
    const float rot = std::atan2(local.b, local.a) * 180.0f / 3.14159265358979f;
    // Rounding residue becomes an exact 0, for which TRS skips the trigonometry.
    m_Transform.SetLocalRotation(std::fabs(rot) < 1e-4f ? 0.0f : rot);
    m_Transform.SetLocalScale(Vec2{sx, sy});
    m_Transform.SetPosition(world.Apply({0, 0}));
    return true;
}

Node* Node::Child(std::size_t index) const {
    return index < m_Children.size() ? m_Children[index].get() : nullptr;
}

bool Node::IsAncestorOf(const Node* other) const {
    for (const Node* n = other ? other->m_Parent : nullptr; n; n = n->m_Parent) {
        if (n == this) return true;
    }
    return false;
}

int Node::SiblingIndex() const {
    if (!m_Parent) return 0;
    const auto& s = m_Parent->m_Children;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!m_Parent) return;
    auto& s = m_Parent->m_Children;
    const int from = SiblingIndex();
    // `to` is the final position: in A B C D, moving A to 2 erases it first and then gives B C A
    // D.
    const int to = std::clamp(index, 0, static_cast<int>(s.size()) - 1);
    if (from == to) return;
    std::unique_ptr<Node> self = std::move(s[from]);
    s.erase(s.begin() + from);
    s.insert(s.begin() + to, std::move(self));
}

void Node::SetAsLastSibling() {
    if (m_Parent) SetSiblingIndex(static_cast<int>(m_Parent->m_Children.size()) - 1);
}

Node* Node::FindChild(std::string_view name) const {
    for (const auto& c : m_Children) {
        if (!c->m_Destroyed && c->m_Name == name) return c.get();
    }
    return nullptr;
}

Node* Node::Find(std::string_view path) const {
    const Node* n = this;
    while (n && !path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so a leading or doubled slash has no effect and the search
        // still starts from this node.
        if (part.empty() || part == ".") continue;
        n = part == ".." ? n->m_Parent : n->FindChild(part);
    }
    if (n && n->m_Destroyed) return nullptr;
    return const_cast<Node*>(n);
}

Node* Node::FindInDescendants(std::string_view name) const {
    for (const auto& c : m_Children) {
        if (c->m_Destroyed) continue;
        if (c->m_Name == name) return c.get();
        if (Node* found = c->FindInDescendants(name)) return found;
    }
    return nullptr;
}

std::string Node::Path() const {
    // The root adds nothing, so a node B below A below the root has the path "A/B".
    if (!m_Parent) return {};
    std::string above = m_Parent->Path();
    return above.empty() ? m_Name : above + "/" + m_Name;
}

void Node::Destroy() {
    if (m_Destroyed) return;
    // The whole subtree counts as destroyed from here on, though its final callbacks have yet to
    // run.
    MarkDestroyed();
    if (App* app = App::Current()) {
        app->QueueDestroy(this);
        return;
    }
    TearDown();
    if (m_Parent) Detach();  // the returned owner deletes the node here
}

void Node::DestroyChildren() {
    for (std::size_t i = m_Children.size(); i-- > 0;) {
        // Without an App, Destroy removes the child at once, so the loop goes backwards and checks
        // the size again.
        if (i < m_Children.size()) m_Children[i]->Destroy();
    }
}

void Node::MarkDestroyed() {
    m_Destroyed = true;
    if (m_RefSlot) m_RefSlot->node = nullptr;
    for (const auto& c : m_Children) c->MarkDestroyed();
}

void Node::SetActive(bool active) {
    if (m_ActiveSelf == active) return;
    m_ActiveSelf = active;
    UpdateActiveInHierarchy(m_Parent ? m_Parent->m_ActiveInHierarchy : true);
}

void Node::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && m_ActiveSelf;
    // Descendants take only this flag from above, so an unchanged value ends the walk here.
    if (now == m_ActiveInHierarchy) return;
    m_ActiveInHierarchy = now;
    if (now) {
        ActivateComponents();
    } else {
        DeactivateComponents();
    }
    // Index loop: a lifecycle call may add or remove children.
    for (std::size_t i = 0; i < m_Children.size(); ++i) {
        // Passes the member rather than `now`, since a callback may have switched the node again.
        m_Children[i]->UpdateActiveInHierarchy(m_ActiveInHierarchy);
    }
}

void Node::AwakeComponent(Component& c) {
    if (!c.m_Awoken) {
        // Set before Awake, so a nested activation does not call it twice.
        c.m_Awoken = true;
        if (App* app = App::Current()) app->RegisterComponent(&c);
        c.Awake();
    }
    if (c.m_Destroyed || !c.m_Enabled || c.m_EnabledCalled) return;
    if (!c.m_Node->m_ActiveInHierarchy) return;  // Awake deactivated the node
    c.m_EnabledCalled = true;
    c.OnEnable();
}

void Node::FinalizeComponent(Component& c) {
    c.m_Destroyed = true;
    // OnDisable and OnDestroy run only for a component that had its OnEnable and Awake, and
    // updating the flags first keeps a repeated pass from calling them again.
    if (c.m_EnabledCalled) {
        c.m_EnabledCalled = false;
        c.OnDisable();
    }
    if (c.m_Awoken && !c.m_DestroyCalled) {
        c.m_DestroyCalled = true;
        c.OnDestroy();
    }
    if (c.m_Registered) {
        if (App* app = App::Current()) app->UnregisterComponent(&c);
    }
}

void Node::Attach(std::unique_ptr<Component> component) {
    if (!component) return;
    Component& c = *component;
    c.m_Node = this;
    m_Components.push_back(std::move(component));
    // On an inactive node, Awake waits until ActivateComponents runs.
    if (m_ActiveInHierarchy && !m_Destroyed) AwakeComponent(c);
    // A canvas changes where its node is laid out.
    m_Transform.MarkSubtreeDirty();
}

void Node::ActivateComponents() {
    for (std::size_t i = 0; i < m_Components.size(); ++i) {
        Component& c = *m_Components[i];
        if (c.m_Destroyed) continue;
        AwakeComponent(c);
        // A callback switched the node off; the nested call has already disabled what was enabled
        // so far, so the rest are left alone.
        if (!m_ActiveInHierarchy) return;
    }
}

void Node::DeactivateComponents() {
    for (std::size_t i = 0; i < m_Components.size(); ++i) {
        Component& c = *m_Components[i];
        if (!c.m_EnabledCalled) continue;
        c.m_EnabledCalled = false;
        c.OnDisable();
    }
}

void Node::TearDown() {
    if (m_TornDown) return;
    m_TornDown = true;
    m_Destroyed = true;
    if (m_RefSlot) m_RefSlot->node = nullptr;
    // Children finish before their parent's components, and both go last to first.
    for (std::size_t i = m_Children.size(); i-- > 0;) {
        if (i < m_Children.size()) m_Children[i]->TearDown();
    }
    for (std::size_t i = m_Components.size(); i-- > 0;) {
        if (i < m_Components.size()) FinalizeComponent(*m_Components[i]);
    }
}

void Node::RemoveDestroyedComponents() {
    for (std::size_t i = 0; i < m_Components.size(); ++i) {
        // Callbacks run in this pass, before the erase, so the component is still in the list
        // during its OnDestroy.
        if (m_Components[i]->m_Destroyed) FinalizeComponent(*m_Components[i]);
    }
    std::erase_if(m_Components, [](const std::unique_ptr<Component>& c) { return c->m_Destroyed; });
    m_Transform.MarkSubtreeDirty();
}

}  // namespace engine
