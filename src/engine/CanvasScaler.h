#pragma once
// Fits the 1080 x 1920 portrait design canvas into a window. The canvas scale is the one
// that keeps the whole design area visible (the smaller of width and height ratios); the
// canvas then expands along the other axis so full-screen backgrounds reach the window's
// edges, up to a widest aspect (3:4, a tablet) and a tallest (9:21, a tall phone). Past those
// a portrait window is letterboxed. A window wider than tall is a landscape screen: the
// canvas keeps the design height and widens to the window's shape (up to 32:9), so forms
// laid out for landscape use the whole window and backgrounds reach its sides.
// Screen points are pixels with the origin at the window's lower-left corner (y up);
// canvas points are design units with the origin at the view's lower-left corner.

#include "engine/Math.h"

namespace engine {

class CanvasScaler {
public:
    static constexpr Vec2 kDesignSize{1080.0f, 1920.0f};
    static constexpr float kWidestAspect = 3.0f / 4.0f;
    static constexpr float kTallestAspect = 9.0f / 21.0f;
    // The widest landscape canvas; wider windows get bars at the sides.
    static constexpr float kWidestLandscapeAspect = 32.0f / 9.0f;

    CanvasScaler() { SetScreenSize(540, 960); }

    void SetReferenceSize(Vec2 size);
    Vec2 ReferenceSize() const { return m_Reference; }
    // Width / height limits of the canvas before letterboxing sets in.
    void SetAspectLimits(float tallest, float widest);
    // Off: a landscape window is letterboxed at the portrait limits like any other shape.
    void SetLandscapeCanvas(bool on);
    bool LandscapeCanvas() const { return m_LandscapeCanvas; }
    // True when the window is wider than tall and the canvas is laid out for it.
    bool IsLandscape() const { return m_LandscapeCanvas && m_Screen.x > m_Screen.y; }
    void SetScreenSize(int width, int height);

    Vec2 ScreenSize() const { return m_Screen; }
    // Canvas size in design units.
    Vec2 CanvasSize() const { return m_Canvas; }
    // Pixels per canvas unit.
    float Scale() const { return m_Scale; }
    // The part of the window the canvas covers, in screen pixels (y up).
    Rect Viewport() const { return m_Viewport; }

    Vec2 ScreenToCanvas(Vec2 screen) const;
    Vec2 CanvasToScreen(Vec2 canvas) const;
    // Screen pixels with y up <-> window pixels with y down (what the OS reports).
    Vec2 WindowToScreen(Vec2 window) const { return {window.x, m_Screen.y - window.y}; }
    Vec2 ScreenToWindow(Vec2 screen) const { return {screen.x, m_Screen.y - screen.y}; }

private:
    void Recompute();

    Vec2 m_Reference = kDesignSize;
    float m_Tallest = kTallestAspect;
    float m_Widest = kWidestAspect;
    bool m_LandscapeCanvas = true;
    Vec2 m_Screen;
    Vec2 m_Canvas;
    float m_Scale = 1.0f;
    Rect m_Viewport;
};

}  // namespace engine
