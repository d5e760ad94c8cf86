/*
 * Lays out nodes from anchors, pivot, offsets and size, and caches each node's rectangle and
 * matrices. Setters only mark the node and its descendants dirty; the first getter that needs a
 * result recomputes it, pulling in the parent's values first. Parentless nodes and root canvases
 * are laid out against the screen area instead of a parent. The conversions and hit tests at the
 * end build on those cached values.
 */
#include "engine/RectTransform.h"

#include <cmath>

#include "engine/App.h"
#include "engine/Canvas.h"
#include "engine/Node.h"

namespace engine {
namespace {

unsigned long long g_RecomputeCount = 0;

// Returns a reference so that callers can assign one axis and leave the other alone.
float& At(Vec2& v, RectTransform::Axis axis) {
    return axis == RectTransform::Axis::Horizontal ? v.x : v.y;
}
float At(const Vec2& v, RectTransform::Axis axis) {
    return axis == RectTransform::Axis::Horizontal ? v.x : v.y;
}

// The area every parentless node and every root canvas is laid out in.
Rect ScreenArea() {
    const App* app = App::Current();
    // Without a running app the design size stands in, so layout still gives usable numbers.
    const Vec2 size = app ? app->CanvasSize() : CanvasScaler::kDesignSize;
    return Rect{0, 0, size.x, size.y};
}

// A root canvas covers the whole view whatever the nodes above it are.
bool IsScreenRoot(const Node& node) {
    for (const auto& c : node.Components()) {
        auto* canvas = dynamic_cast<const Canvas*>(c.get());
        // A destroyed or disabled canvas does not count, so its node is laid out like any other
        // child.
        if (canvas && !canvas->IsDestroyed() && canvas->Enabled() && canvas->IsRootCanvas())
            return true;
    }
    return false;
}

}  // namespace

unsigned long long RectTransform::RecomputeCount() {
    return g_RecomputeCount;
}

void RectTransform::MarkDirty() {
    if (m_Dirty) return;  // everything below a dirty node is dirty already
    m_Dirty = true;
    for (const auto& child : m_Node->Children()) child->Transform().MarkDirty();
}

void RectTransform::MarkSubtreeDirty() {
    // Every node, whatever its flag says: a root canvas lays itself out against the screen,
    // not its parent, so it can be clean below a parent that stayed dirty, and a change of
    // screen size must reach it all the same.
    m_Dirty = true;
    for (const auto& child : m_Node->Children()) child->Transform().MarkSubtreeDirty();
}

// Setting an equal value returns early, which spares the whole subtree a needless recompute.
#define PICTAVO_SETTER(Name, member, Type) \
    void RectTransform::Name(Type v) {     \
        if (member == v) return;           \
        member = v;                        \
        MarkDirty();                       \
    }
PICTAVO_SETTER(SetAnchorMin, m_AnchorMin, Vec2)
PICTAVO_SETTER(SetAnchorMax, m_AnchorMax, Vec2)
PICTAVO_SETTER(SetPivot, m_Pivot, Vec2)
PICTAVO_SETTER(SetAnchoredPosition, m_AnchoredPosition, Vec2)
PICTAVO_SETTER(SetSizeDelta, m_SizeDelta, Vec2)
PICTAVO_SETTER(SetLocalScale, m_LocalScale, Vec2)
PICTAVO_SETTER(SetLocalRotation, m_LocalRotation, float)
#undef PICTAVO_SETTER

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    SetAnchorMin(min);
    SetAnchorMax(max);
}

Vec2 RectTransform::OffsetMin() const {
    // The lower-left corner measured from the lower anchor. Position 10, size delta 100 and pivot
    // 0.5 give -40, and OffsetMax gives 60.
    return m_AnchoredPosition - m_SizeDelta.Scale(m_Pivot);
}

Vec2 RectTransform::OffsetMax() const {
    return m_AnchoredPosition + m_SizeDelta.Scale(Vec2{1, 1} - m_Pivot);
}

void RectTransform::SetOffsetMin(Vec2 v) {
    // Must be read before the size changes, because OffsetMin depends on it. Moving that -40 to
    // -20 gives an offset of 20, size delta 80 and position 20, so the opposite corner stays at
    // 60.
    const Vec2 offset = v - OffsetMin();
    SetSizeDelta(m_SizeDelta - offset);
    SetAnchoredPosition(m_AnchoredPosition + offset.Scale(Vec2{1, 1} - m_Pivot));
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 offset = v - OffsetMax();
    SetSizeDelta(m_SizeDelta + offset);
    // The upper corner moves while the lower one stays, so the pivot point shifts by its own
    // fraction of the change.
    SetAnchoredPosition(m_AnchoredPosition + offset.Scale(m_Pivot));
}

// Fills the parent's rectangle; pivot, scale and rotation keep their values.
void RectTransform::Stretch() {
    SetAnchors({0, 0}, {1, 1});
    SetSizeDelta({0, 0});
    SetAnchoredPosition({0, 0});
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Vec2 parent = ParentRect().Size();
    Vec2 delta = m_SizeDelta;
    // Solves the layout formula for the size delta: with a parent of 800, anchors at 0.25 and 0.75
    // and a wanted size of 500, the anchors supply 400 and the delta is 100. If the anchors are
    // apart, a later change of the parent's size alters the result again.
    At(delta, axis) = size - At(parent, axis) * (At(m_AnchorMax, axis) - At(m_AnchorMin, axis));
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const Axis axis =
        (edge == Edge::Top || edge == Edge::Bottom) ? Axis::Vertical : Axis::Horizontal;
    const bool farEdge = edge == Edge::Top || edge == Edge::Right;
    Vec2 amin = m_AnchorMin;
    Vec2 amax = m_AnchorMax;
    // Both anchors land on the same edge, so the size delta set below is the full size on this
    // axis.
    At(amin, axis) = farEdge ? 1.0f : 0.0f;
    At(amax, axis) = farEdge ? 1.0f : 0.0f;
    SetAnchors(amin, amax);
    Vec2 delta = m_SizeDelta;
    At(delta, axis) = size;
    SetSizeDelta(delta);
    Vec2 pos = m_AnchoredPosition;
    const float pivot = At(m_Pivot, axis);
    // Measures from the edge to the pivot. Inset 10, size 100 and pivot 0.5 give 60 from the near
    // edge and -60 from the far one.
    At(pos, axis) = farEdge ? -inset - size * (1.0f - pivot) : inset + size * pivot;
    SetAnchoredPosition(pos);
}

Rect RectTransform::ParentRect() const {
    const Node* parent = m_Node->Parent();
    if (!parent || IsScreenRoot(*m_Node)) return ScreenArea();
    return parent->Transform().GetRect();
}

void RectTransform::Recompute() const {
    ++g_RecomputeCount;
    const Node* parent = m_Node->Parent();
    const bool screenRoot = !parent || IsScreenRoot(*m_Node);
    // Reading the parent through its getters recomputes it first if it is dirty, so this recursion
    // climbs only as far as needed.
    const Rect parentRect = screenRoot ? ScreenArea() : parent->Transform().GetRect();
    const Matrix2D parentWorld = screenRoot ? Matrix2D{} : parent->Transform().WorldMatrix();

    Vec2 size;
    Vec2 pivotPos;
    // A node without a parent also uses the screen area but takes the other branch, so its own
    // placement fields still apply.
    if (screenRoot && parent) {
        // A root canvas is the view itself: its own placement fields do not move it.
        size = parentRect.Size();
        pivotPos = parentRect.Min() + size.Scale(m_Pivot);
        m_Local = Matrix2D::TRS(pivotPos, 0.0f, {1, 1});
    } else {
        // Anchors are fractions of the parent's rectangle, whose origin is the parent's pivot. A
        // parent 800 wide with pivot 0.5 starts at -400; anchors 0 and 1 with a size delta of -20
        // then give a width of 780.
        const Vec2 anchorLo = parentRect.Min() + parentRect.Size().Scale(m_AnchorMin);
        const Vec2 anchorHi = parentRect.Min() + parentRect.Size().Scale(m_AnchorMax);
        size = (anchorHi - anchorLo) + m_SizeDelta;
        pivotPos = anchorLo + (anchorHi - anchorLo).Scale(m_Pivot) + m_AnchoredPosition;
        m_Local = Matrix2D::TRS(pivotPos, m_LocalRotation, m_LocalScale);
    }
    // The node's own space has its pivot at the origin: width 100 with pivot 0.25 runs from -25 to
    // 75.
    m_Rect = Rect{-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y};
    // The local matrix is on the right because it applies first, taking points into the parent's
    // space.
    m_World = parentWorld * m_Local;
    m_Dirty = false;
}

Rect RectTransform::GetRect() const {
    if (m_Dirty) Recompute();
    return m_Rect;
}

const Matrix2D& RectTransform::LocalMatrix() const {
    if (m_Dirty) Recompute();
    return m_Local;
}

// The reference points into the cache, so a later recompute changes what it shows; copy the matrix
// to keep it.
const Matrix2D& RectTransform::WorldMatrix() const {
    if (m_Dirty) Recompute();
    return m_World;
}

void RectTransform::SetPosition(Vec2 world) {
    const Node* parent = m_Node->Parent();
    const Matrix2D parentWorld =
        (!parent || IsScreenRoot(*m_Node)) ? Matrix2D{} : parent->Transform().WorldMatrix();
    // The target is taken into the parent's space, where the pivot lies at the local origin's
    // image. Anchored position adds directly to that point, so the difference can be added as it
    // is.
    const Vec2 wanted = parentWorld.Inverse().Apply(world);
    const Vec2 current = LocalMatrix().Apply({0, 0});
    SetAnchoredPosition(m_AnchoredPosition + (wanted - current));
}

Vec2 RectTransform::LossyScale() const {
    const Matrix2D& m = WorldMatrix();
    const float sx = std::sqrt(m.a * m.a + m.b * m.b);
    float sy = std::sqrt(m.c * m.c + m.d * m.d);
    // A mirrored matrix is reported as a negative y scale whichever axis was flipped: an unrotated
    // scale of (-2, 3) reads as (2, -3), with WorldRotation giving the matching half turn.
    if (m.Determinant() < 0) sy = -sy;
    return {sx, sy};
}

float RectTransform::WorldRotation() const {
    const Matrix2D& m = WorldMatrix();
    return std::atan2(m.b, m.a) * 180.0f / 3.14159265358979f;
}

std::array<Vec2, 4> RectTransform::GetWorldCorners() const {
    const Rect r = GetRect();
    const Matrix2D& m = WorldMatrix();
    // The order is lower-left, upper-left, upper-right, lower-right in the node's own space.
    return {m.Apply({r.XMin(), r.YMin()}), m.Apply({r.XMin(), r.YMax()}),
            m.Apply({r.XMax(), r.YMax()}), m.Apply({r.XMax(), r.YMin()})};
}

// The upright box around the four corners, which is larger than the node once rotated: a 100 by
// 100 square at 45 degrees gives about 141 each way.
Rect RectTransform::WorldRect() const {
    const auto c = GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::fmin(x0, p.x);
        x1 = std::fmax(x1, p.x);
        y0 = std::fmin(y0, p.y);
        y1 = std::fmax(y1, p.y);
    }
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsWorldPoint(Vec2 world) const {
    // A zero scale here or in an ancestor flattens the node, and such a matrix has no inverse to
    // bring the point back with.
    if (std::fabs(WorldMatrix().Determinant()) < 1e-12f) return false;
    return GetRect().Contains(WorldToLocal(world));
}

bool RectTransform::ScreenPointToLocalPointInRectangle(Vec2 screen, Vec2& local) const {
    const App* app = App::Current();
    // On failure the output is left untouched, so callers must check the result before using it.
    if (!app) return false;
    if (std::fabs(WorldMatrix().Determinant()) < 1e-12f) return false;
    local = WorldToLocal(app->ScreenToCanvas(screen));
    return true;
}

bool RectTransform::RectangleContainsScreenPoint(Vec2 screen) const {
    Vec2 local;
    return ScreenPointToLocalPointInRectangle(screen, local) && GetRect().Contains(local);
}

}  // namespace engine
