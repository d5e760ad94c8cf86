#pragma once
// The rectangle layout of one node, y up: the node's rectangle is placed inside its
// parent's rectangle by anchors (fractions of the parent), a pivot (fraction of its own
// rectangle), an anchored position (pivot offset from the anchor reference point), a size
// delta (size beyond the anchors' span), a local scale and a rotation in degrees about z.
// World space is canvas units (1080 x 1920 design canvas, origin lower-left of the view).
// Results are cached and recomputed only after something above or at the node changed.

#include <array>

#include "engine/Math.h"
#include "engine/Matrix2D.h"

namespace engine {

class Node;

class RectTransform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    explicit RectTransform(Node& node) : m_Node(&node) {}
    RectTransform(const RectTransform&) = delete;
    RectTransform& operator=(const RectTransform&) = delete;

    Node& GetNode() const { return *m_Node; }

    Vec2 AnchorMin() const { return m_AnchorMin; }
    Vec2 AnchorMax() const { return m_AnchorMax; }
    Vec2 Pivot() const { return m_Pivot; }
    Vec2 AnchoredPosition() const { return m_AnchoredPosition; }
    Vec2 SizeDelta() const { return m_SizeDelta; }
    Vec2 LocalScale() const { return m_LocalScale; }
    float LocalRotation() const { return m_LocalRotation; }

    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetLocalScale(Vec2 v);
    void SetLocalScale(float s) { SetLocalScale(Vec2{s, s}); }
    void SetLocalRotation(float degrees);

    // Edge offsets: offsetMin is the lower-left corner's offset from the lower-left anchor,
    // offsetMax the upper-right corner's from the upper-right anchor.
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    // Makes the node fill its parent (anchors 0..1, no offsets).
    void Stretch();
    // Sets the size along one axis, keeping anchors and pivot.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge at `inset` from it with the given size along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The rectangle in the node's own space (the pivot is the origin).
    Rect GetRect() const;
    Vec2 Size() const { return GetRect().Size(); }
    // The parent's rectangle this node is laid out in (its own space).
    Rect ParentRect() const;

    // Own space -> parent space and own space -> world.
    const Matrix2D& LocalMatrix() const;
    const Matrix2D& WorldMatrix() const;
    Matrix2D WorldToLocalMatrix() const { return WorldMatrix().Inverse(); }

    Vec2 LocalToWorld(Vec2 p) const { return WorldMatrix().Apply(p); }
    Vec2 WorldToLocal(Vec2 p) const { return WorldToLocalMatrix().Apply(p); }
    // World position of the pivot; setting it moves the anchored position accordingly.
    Vec2 Position() const { return WorldMatrix().Apply({0, 0}); }
    void SetPosition(Vec2 world);
    // Accumulated scale from the root (ignores shear).
    Vec2 LossyScale() const;
    // Accumulated rotation from the root in degrees.
    float WorldRotation() const;

    // World corners in the order lower-left, upper-left, upper-right, lower-right.
    std::array<Vec2, 4> GetWorldCorners() const;
    // Axis-aligned bounds of the world corners.
    Rect WorldRect() const;
    // True when `world` lies inside the node's rectangle.
    bool ContainsWorldPoint(Vec2 world) const;

    // Screen pixels (origin lower-left, y up) to a point in this rectangle's own space,
    // through the running app's canvas scaling. False when no app runs or the node's
    // transform is degenerate.
    bool ScreenPointToLocalPointInRectangle(Vec2 screen, Vec2& local) const;
    bool RectangleContainsScreenPoint(Vec2 screen) const;

    // Layout bookkeeping: marks this node and everything below it for recomputation.
    void MarkDirty();
    // Marks this node and every node below it, even when this one is already marked (a
    // node that just moved into a new parent).
    void MarkSubtreeDirty();
    bool IsDirty() const { return m_Dirty; }
    // Counts recomputations; tests use it to check that unchanged layouts cost nothing.
    static unsigned long long RecomputeCount();

private:
    void Recompute() const;

    Node* m_Node;
    Vec2 m_AnchorMin{0.5f, 0.5f};
    Vec2 m_AnchorMax{0.5f, 0.5f};
    Vec2 m_Pivot{0.5f, 0.5f};
    Vec2 m_AnchoredPosition{0, 0};
    Vec2 m_SizeDelta{100, 100};
    Vec2 m_LocalScale{1, 1};
    float m_LocalRotation = 0.0f;

    mutable bool m_Dirty = true;
    mutable Rect m_Rect;
    mutable Matrix2D m_Local;
    mutable Matrix2D m_World;
};

}  // namespace engine
