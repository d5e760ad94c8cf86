#pragma once
// Engine internal: walks the scene in drawing order. The tree splits into layers, one per
// root canvas or canvas that overrides its sorting; layers draw by sorting order (ties in
// tree order) and each layer draws its nodes depth first, parents before children.
// Raycasts walk the same order, so what is drawn on top is hit first.

#include <vector>

#include "engine/Math.h"

namespace engine {

class Canvas;
class Node;
class RenderContext;

class SceneRenderer {
public:
    struct Layer {
        Node* node;
        int order;
    };

    // The layers below `root` in drawing order. Reuses `out`'s storage.
    static void CollectLayers(Node& root, std::vector<Layer>& out);
    // True when `node` starts its own layer.
    static bool StartsLayer(const Node& node);

    // Draws every layer below `root`.
    void Draw(Node& root, RenderContext& ctx);
    // Draws `node`'s subtree as one layer, with alpha inherited from above it.
    void DrawSubtree(Node& node, RenderContext& ctx);

private:
    void DrawNode(Node& node, const Node& layerRoot, float alpha, RenderContext& ctx);

    std::vector<Layer> m_Layers;
};

}  // namespace engine
