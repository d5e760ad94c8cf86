#pragma once
// Keeps a form laid out for the shape of the window. In a window wider than tall the form
// sits in a centred column of the design width, the height of the window, while its
// full-window layers (the children "Bg", "Pattern", "Dim" and "Mask" stretched across it)
// reach both sides, so no bar of the clear colour shows. Back in portrait every rectangle
// is exactly as it was. A form with a landscape layout of its own (the play screen) sets a
// handler: it is told of every change of shape and the column is left alone.

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/NodeRef.h"

namespace game {

// A node's placement in its parent, to put back after a landscape layout.
struct RectPlacement {
    engine::NodeRef node;
    engine::Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;

    static RectPlacement Of(engine::Node& node);
    void Restore() const;
};

class FormOrientation : public engine::Component {
public:
    static constexpr float ColumnWidth = 1080.0f;

    // Called with true in landscape, false in portrait, once at the start and on every
    // change of orientation or window size. Replaces the column layout.
    void SetHandler(std::function<void(bool landscape)> handler);
    bool IsLandscape() const { return m_Landscape; }
    // A layer deeper in the form that must cover the window too (a dim behind a panel of
    // a page); its parent spans the column.
    void AddFullWindowLayer(engine::Node& layer);
    // Lays the form out for the window as it is now.
    void Refresh();

    // True when the running app's window is laid out as a landscape screen.
    static bool ScreenIsLandscape();

protected:
    void OnEnable() override;
    void Update(const engine::FrameTime& time) override;

private:
    engine::Vec2 ParentSize() const;
    bool ColumnInPlace() const;
    void ToColumn();
    void Restore();

    std::function<void(bool)> m_Handler;
    bool m_Landscape = false;
    bool m_Applied = false;
    engine::Vec2 m_Parent;
    std::vector<RectPlacement> m_Saved;  // the form's own rectangle first, then its layers
    std::vector<engine::NodeRef> m_Deeper;
};

}  // namespace game
