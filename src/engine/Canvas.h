#pragma once
// Marks a node as the root of a drawn UI tree. Only nodes under a canvas are drawn and hit
// by raycasts. Canvases draw by sorting order (lower first), then in tree order; a nested
// canvas draws with its parent canvas unless it overrides the sorting. A canvas with no
// canvas above it is laid out over the whole design canvas.

#include "engine/Component.h"

namespace engine {

class Canvas : public Component {
public:
    int SortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order) { m_SortingOrder = order; }
    bool OverrideSorting() const { return m_OverrideSorting; }
    void SetOverrideSorting(bool value) { m_OverrideSorting = value; }

    // The nearest enabled canvas above this one, or null for a root canvas.
    Canvas* ParentCanvas() const;
    bool IsRootCanvas() const { return ParentCanvas() == nullptr; }
    // A root canvas or one that overrides the sorting: it draws as its own layer.
    bool IsSortingRoot() const { return m_OverrideSorting || IsRootCanvas(); }
    // The order the canvas's layer draws at: its own when it is a sorting root, else the
    // order of the layer it draws in.
    int EffectiveSortingOrder() const;

protected:
    // Whether the node is a root canvas changes where it is laid out.
    void OnEnable() override;
    void OnDisable() override;

private:
    int m_SortingOrder = 0;
    bool m_OverrideSorting = false;
};

}  // namespace engine
