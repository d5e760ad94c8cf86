/*
 * Combines the group settings that apply to a node by climbing from it towards the root on each
 * call. With no enabled group on the way, alpha is 1 and both flags are true.
 */
#include "engine/CanvasGroup.h"

#include "engine/Node.h"

namespace engine {
namespace {

// Calls `fn` on every enabled group from `node` upwards until one ignores its parents.
template <typename Fn>
void ForEachGroup(const Node& node, Fn fn) {
    for (const Node* n = &node; n; n = n->Parent()) {
        bool stop = false;
        for (const auto& c : n->Components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || g->IsDestroyed() || !g->Enabled()) continue;
            fn(*g);
            // The climb stops only after this node's other groups are visited, so component order
            // does not matter.
            stop = stop || g->IgnoreParentGroups();
        }
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::AlphaInHierarchy(const Node& node) {
    float alpha = 1.0f;
    // Alpha 0.5 here and 0.5 on the parent give 0.25.
    ForEachGroup(node, [&](const CanvasGroup& g) { alpha *= g.Alpha(); });
    return alpha;
}

bool CanvasGroup::InteractableInHierarchy(const Node& node) {
    bool result = true;
    ForEachGroup(node, [&](const CanvasGroup& g) { result = result && g.Interactable(); });
    return result;
}

bool CanvasGroup::BlocksRaycastsInHierarchy(const Node& node) {
    bool result = true;
    ForEachGroup(node, [&](const CanvasGroup& g) { result = result && g.BlocksRaycasts(); });
    return result;
}

}  // namespace engine
