/*
 * Turns the node tree into a sorted list of layers and draws each one depth first. A walk stops at
 * a nested layer root, which is drawn from its own list entry with the group alpha recomputed from
 * its ancestors. The context is flushed once the walk is done.
 */
#include "engine/SceneRenderer.h"

#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Node.h"
#include "engine/RenderContext.h"

namespace engine {
namespace {

void Collect(Node& node, std::vector<SceneRenderer::Layer>& out) {
    if (node.IsDestroyed() || !node.ActiveInHierarchy()) return;
    if (SceneRenderer::StartsLayer(node)) {
        const Canvas* canvas = node.GetComponent<Canvas>();
        out.push_back({&node, canvas->SortingOrder()});
    }
    // The descent goes on below a layer root, so nested canvases get entries of their own.
    for (const auto& child : node.Children()) Collect(*child, out);
}

// Group alpha of everything above `node`.
float InheritedAlpha(const Node& node) {
    const Node* parent = node.Parent();
    return parent ? CanvasGroup::AlphaInHierarchy(*parent) : 1.0f;
}

}  // namespace

bool SceneRenderer::StartsLayer(const Node& node) {
    for (const auto& c : node.Components()) {
        auto* canvas = dynamic_cast<const Canvas*>(c.get());
        // The first live, enabled canvas decides alone; later ones on the node are not consulted.
        if (canvas && !canvas->IsDestroyed() && canvas->Enabled()) return canvas->IsSortingRoot();
    }
    return false;
}

void SceneRenderer::CollectLayers(Node& root, std::vector<Layer>& out) {
    out.clear();
    Collect(root, out);
    // Insertion sort: stable, allocation-free, and the list is short.
    for (std::size_t i = 1; i < out.size(); ++i) {
        const Layer layer = out[i];
        std::size_t j = i;
        // The strict comparison keeps ties in tree order: orders 0, 5, 0 become 0, 0, 5 with the
        // two zeros unswapped.
        while (j > 0 && out[j - 1].order > layer.order) {
            out[j] = out[j - 1];
            --j;
        }
        out[j] = layer;
    }
}

void SceneRenderer::Draw(Node& root, RenderContext& ctx) {
    CollectLayers(root, m_Layers);
    for (const Layer& layer : m_Layers) {
        // Passing the node as its own layer root keeps DrawNode from rejecting it as a nested
        // layer.
        DrawNode(*layer.node, *layer.node, InheritedAlpha(*layer.node), ctx);
    }
    ctx.Flush();
}

void SceneRenderer::DrawSubtree(Node& node, RenderContext& ctx) {
    DrawNode(node, node, InheritedAlpha(node), ctx);
    ctx.Flush();
}

void SceneRenderer::DrawNode(Node& node, const Node& layerRoot, float alpha, RenderContext& ctx) {
    if (node.IsDestroyed() || !node.ActiveSelf()) return;
    if (&node != &layerRoot && StartsLayer(node)) return;  // drawn as its own layer
    for (const auto& c : node.Components()) {
        auto* g = dynamic_cast<const CanvasGroup*>(c.get());
        if (!g || g->IsDestroyed() || !g->Enabled()) continue;
        // Groups multiply down the tree, so 0.5 inside 0.5 draws at 0.25, unless a group ignores
        // its parents and starts afresh.
        alpha = g->IgnoreParentGroups() ? g->Alpha() : alpha * g->Alpha();
    }
    if (alpha <= 0.0f) return;

    bool clips = false;
    ctx.SetTransform(node.Transform().WorldMatrix());
    ctx.SetAlpha(alpha);
    for (const auto& c : node.Components()) {
        if (!c->Enabled() || c->IsDestroyed()) continue;
        c->Draw(ctx);
        clips = clips || c->ClipsChildren();
    }
    // Pushed after the node's own components have drawn, so its rectangle limits only the
    // children.
    if (clips) ctx.PushClipRect(node.Transform().WorldRect());
    for (const auto& child : node.Children()) DrawNode(*child, layerRoot, alpha, ctx);
    if (clips) ctx.PopClipRect();
    // The children left their own transform and alpha in the context, so both are set again.
    ctx.SetTransform(node.Transform().WorldMatrix());
    ctx.SetAlpha(alpha);
    for (const auto& c : node.Components()) {
        if (!c->Enabled() || c->IsDestroyed()) continue;
        c->DrawAfterChildren(ctx);
    }
}

}  // namespace engine
