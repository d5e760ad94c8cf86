#pragma once
// Fades and gates a whole subtree: alpha multiplies into every graphic below, a group that
// does not block raycasts lets pointers through everything below it, and a group that is
// not interactable keeps pointer events from its subtree's handlers (the subtree still
// takes the hit, so nothing behind it reacts). Groups multiply down the tree unless one
// ignores its parents.

#include "engine/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float Alpha() const { return m_Alpha; }
    void SetAlpha(float alpha) { m_Alpha = Clamp01(alpha); }
    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool value) { m_Interactable = value; }
    bool BlocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool value) { m_BlocksRaycasts = value; }
    bool IgnoreParentGroups() const { return m_IgnoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { m_IgnoreParentGroups = value; }

    // The state of `node` as its enabled groups (and those above, up to one that ignores
    // its parents) combine.
    static float AlphaInHierarchy(const Node& node);
    static bool InteractableInHierarchy(const Node& node);
    static bool BlocksRaycastsInHierarchy(const Node& node);

private:
    float m_Alpha = 1.0f;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
    bool m_IgnoreParentGroups = false;
};

}  // namespace engine
