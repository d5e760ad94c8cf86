#pragma once
// The base of everything attached to a node: widgets, graphics, form logic. A component
// gets lifecycle calls from its node (Awake once when first active, OnEnable/OnDisable as
// it becomes (in)active, Start before its first Update, Update and LateUpdate every frame
// while active, OnDestroy once), may draw itself, and may be a raycast target. Pointer
// events arrive through the handler interfaces of PointerHandlers.h.

#include <cstddef>

#include "engine/FrameTime.h"
#include "engine/Math.h"
#include "engine/NodeRef.h"

namespace engine {

class Node;
class RectTransform;
class RenderContext;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Node& GetNode() const { return *m_Node; }
    RectTransform& Transform() const;

    // A disabled component gets no Update, draws nothing and is no raycast target.
    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    // Enabled and its node active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Removes the component at the end of the frame (OnDisable/OnDestroy are called then).
    void Destroy();
    bool IsDestroyed() const { return m_Destroyed; }

    // Draws in the node's own space (RenderContext's transform is the node's world
    // matrix). Called before the node's children; DrawAfterChildren after them.
    virtual void Draw(RenderContext& ctx) { (void)ctx; }
    virtual void DrawAfterChildren(RenderContext& ctx) { (void)ctx; }
    // True when the node's children are clipped to this node's rectangle (its world
    // bounds), for drawing and for raycasts (scroll view masks).
    virtual bool ClipsChildren() const { return false; }

    // Whether pointer raycasts can hit this component, and the per-graphic hit test in the
    // node's own space (default: inside the rectangle).
    virtual bool IsRaycastTarget() const { return false; }
    virtual bool RaycastContains(Vec2 localPoint) const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update(const FrameTime& time) { (void)time; }
    virtual void LateUpdate(const FrameTime& time) { (void)time; }
    virtual void OnDestroy() {}

private:
    friend class Node;
    friend class App;
    friend class SceneRenderer;
    friend class UIInput;

    Node* m_Node = nullptr;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_EnabledCalled = false;  // OnEnable delivered without a matching OnDisable
    bool m_Started = false;
    bool m_Destroyed = false;
    bool m_DestroyCalled = false;
    bool m_Registered = false;
    std::size_t m_UpdateSlot = 0;  // index in the app's update list while registered
};

}  // namespace engine
