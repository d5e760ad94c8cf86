/*
 * Keeps a component's enabled and destroyed state and pairs OnEnable with OnDisable:
 * m_EnabledCalled records which came last, so neither is delivered twice in a row.
 */
#include "engine/Component.h"

#include "engine/App.h"
#include "engine/Node.h"

namespace engine {

RectTransform& Component::Transform() const {
    return m_Node->Transform();
}

bool Component::IsActiveAndEnabled() const {
    return m_Enabled && !m_Destroyed && m_Node && m_Node->ActiveInHierarchy() &&
           !m_Node->IsDestroyed();
}

void Component::SetEnabled(bool enabled) {
    if (m_Enabled == enabled) return;
    m_Enabled = enabled;
    // The flag is already stored; before Awake or under an inactive node no callback is due here.
    if (!m_Node || m_Destroyed || !m_Awoken || !m_Node->ActiveInHierarchy()) return;
    if (enabled && !m_EnabledCalled) {
        m_EnabledCalled = true;
        OnEnable();
    } else if (!enabled && m_EnabledCalled) {
        m_EnabledCalled = false;
        OnDisable();
    }
}

void Component::Destroy() {
    if (m_Destroyed || !m_Node) return;
    m_Destroyed = true;
    if (App* app = App::Current()) {
        app->QueueComponentCleanup(m_Node);
        return;
    }
    // Without a current App there is no queue, so the node removes it immediately.
    m_Node->RemoveDestroyedComponents();
}

bool Component::RaycastContains(Vec2 localPoint) const {
    return m_Node && m_Node->Transform().GetRect().Contains(localPoint);
}

}  // namespace engine
