/*
 * Checks the window on each frame and lays the form out again only when the orientation, the
 * parent's size or the column itself has changed. Update makes that check and Refresh picks the
 * response: call the handler, build the column with ToColumn, or put the portrait layout back with
 * Restore. `m_Saved` links the last two: ToColumn fills it when it is empty, and Restore writes it
 * back and empties it.
 */
#include "game/ui/FormOrientation.h"

#include <algorithm>
#include <string_view>

#include "engine/App.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"

namespace game {
namespace {

bool IsFullWindowLayer(const engine::Node& child) {
    const std::string_view name = child.Name();
    // Both the name and the horizontal stretch must match, so a "Bg" anchored at its centre keeps
    // its place. The vertical anchors are not looked at.
    if (name != "Bg" && name != "Pattern" && name != "Dim" && name != "Mask") return false;
    const engine::RectTransform& t = child.Transform();
    return t.AnchorMin().x == 0.0f && t.AnchorMax().x == 1.0f;
}

}  // namespace

RectPlacement RectPlacement::Of(engine::Node& node) {
    const engine::RectTransform& t = node.Transform();
    return {node.Ref(), t.AnchorMin(), t.AnchorMax(), t.Pivot(), t.AnchoredPosition(), t.SizeDelta()};
}

void RectPlacement::Restore() const {
    engine::Node* n = node.Get();
    if (n == nullptr) return;
    engine::RectTransform& t = n->Transform();
    t.SetAnchors(anchorMin, anchorMax);
    t.SetPivot(pivot);
    t.SetAnchoredPosition(anchoredPosition);
    t.SetSizeDelta(sizeDelta);
}

bool FormOrientation::ScreenIsLandscape() {
    const engine::App* app = engine::App::Current();
    return app != nullptr && app->Scaler().IsLandscape();
}

void FormOrientation::SetHandler(std::function<void(bool)> handler) {
    // A column already in place is undone while the saved rectangles still exist, so the handler
    // starts from the portrait layout.
    if (m_Applied && !m_Handler && m_Landscape) Restore();
    m_Handler = std::move(handler);
    m_Applied = false;
    Refresh();
}

void FormOrientation::OnEnable() { Refresh(); }

void FormOrientation::Update(const engine::FrameTime& time) {
    (void)time;
    // The column's anchors are tested only in landscape without a handler, the one state in which
    // this class sets them.
    if (m_Applied && m_Landscape == ScreenIsLandscape() && ParentSize() == m_Parent &&
        (m_Handler || !m_Landscape || ColumnInPlace())) {
        return;
    }
    Refresh();
}

void FormOrientation::AddFullWindowLayer(engine::Node& layer) {
    m_Deeper.push_back(layer.Ref());
    if (m_Handler || !m_Landscape || m_Saved.empty()) return;
    // ToColumn collects layers only when `m_Saved` is empty, so a layer added during landscape has
    // to be saved here. `m_Deeper` keeps it for later turns.
    m_Saved.push_back(RectPlacement::Of(layer));
    ToColumn();
}

engine::Vec2 FormOrientation::ParentSize() const {
    const engine::Node* parent = GetNode().Parent();
    return parent ? parent->Transform().Size() : engine::Vec2{};
}

bool FormOrientation::ColumnInPlace() const {
    const engine::RectTransform& t = GetNode().Transform();
    return t.AnchorMin() == engine::Vec2{0.5f, 0.0f} && t.AnchorMax() == engine::Vec2{0.5f, 1.0f};
}

void FormOrientation::Refresh() {
    const bool landscape = ScreenIsLandscape();
    // Must be stored before ToColumn runs, which works out the side margins from it.
    m_Parent = ParentSize();
    if (m_Handler) {
        m_Landscape = landscape;
        m_Applied = true;
        m_Handler(landscape);
        return;
    }
    if (landscape) {
        if (!m_Landscape) {
            // Entering landscape drops older rectangles, so ToColumn records the portrait layout
            // as it is now.
            m_Saved.clear();
        } else if (!m_Saved.empty() && !ColumnInPlace()) {
            // The form was put back to full width while turned: that is its portrait place.
            m_Saved[0] = RectPlacement::Of(GetNode());
        }
        ToColumn();
    } else if (m_Landscape) {
        Restore();
    }
    m_Landscape = landscape;
    m_Applied = true;
}

void FormOrientation::ToColumn() {
    engine::Node& form = GetNode();
    if (m_Saved.empty()) {
        m_Saved.push_back(RectPlacement::Of(form));
        for (const auto& child : form.Children()) {
            if (!child->IsDestroyed() && IsFullWindowLayer(*child)) {
                m_Saved.push_back(RectPlacement::Of(*child));
            }
        }
        for (const engine::NodeRef& layer : m_Deeper) {
            if (layer.Get() != nullptr) m_Saved.push_back(RectPlacement::Of(*layer.Get()));
        }
    }
    // The column: the design width, centred, the window's full height.
    engine::RectTransform& rect = form.Transform();
    rect.SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
    rect.SetOffsetMin({-ColumnWidth * 0.5f, 0.0f});
    rect.SetOffsetMax({ColumnWidth * 0.5f, 0.0f});
    // The layers reach past the column to the window's sides.
    const float beyond = std::max(0.0f, (m_Parent.x - ColumnWidth) * 0.5f);
    for (std::size_t i = 1; i < m_Saved.size(); ++i) {
        engine::Node* layer = m_Saved[i].node.Get();
        if (layer == nullptr) continue;
        // Widening starts from the saved rectangle each time; otherwise repeated calls would add
        // the margin again and again.
        m_Saved[i].Restore();
        engine::RectTransform& t = layer->Transform();
        t.SetOffsetMin(t.OffsetMin() - engine::Vec2{beyond, 0.0f});
        t.SetOffsetMax(t.OffsetMax() + engine::Vec2{beyond, 0.0f});
    }
}

void FormOrientation::Restore() {
    for (const RectPlacement& saved : m_Saved) saved.Restore();
    m_Saved.clear();
}

}  // namespace game
