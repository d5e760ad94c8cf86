/*
 * Finds the layer a canvas draws in by climbing the node tree on each call, and marks the node's
 * subtree dirty when a canvas is switched on or off.
 */
#include "engine/Canvas.h"

#include "engine/Node.h"

namespace engine {

void Canvas::OnEnable() {
    GetNode().Transform().MarkSubtreeDirty();
}
void Canvas::OnDisable() {
    GetNode().Transform().MarkSubtreeDirty();
}

Canvas* Canvas::ParentCanvas() const {
    for (const Node* n = GetNode().Parent(); n; n = n->Parent()) {
        for (const auto& c : n->Components()) {
            auto* canvas = dynamic_cast<Canvas*>(c.get());
            if (canvas && !canvas->IsDestroyed() && canvas->Enabled()) return canvas;
        }
    }
    return nullptr;
}

int Canvas::EffectiveSortingOrder() const {
    const Canvas* c = this;
    // A nested canvas of order 9 without override, under a root of order 5, yields 5.
    while (!c->m_OverrideSorting) {
        const Canvas* parent = c->ParentCanvas();
        if (!parent) break;
        c = parent;
    }
    return c->m_SortingOrder;
}

}  // namespace engine
