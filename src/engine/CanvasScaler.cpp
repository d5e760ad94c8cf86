/*
 * Derives scale, canvas size and viewport from the window, the reference size and the aspect
 * limits. Each setter that accepts its input runs Recompute, so the point conversions read
 * matching values.
 */
#include "engine/CanvasScaler.h"

#include <algorithm>

namespace engine {

void CanvasScaler::SetReferenceSize(Vec2 size) {
    if (size.x <= 0 || size.y <= 0) return;
    m_Reference = size;
    Recompute();
}

void CanvasScaler::SetAspectLimits(float tallest, float widest) {
    if (tallest <= 0 || widest < tallest) return;
    m_Tallest = tallest;
    m_Widest = widest;
    Recompute();
}

void CanvasScaler::SetLandscapeCanvas(bool on) {
    m_LandscapeCanvas = on;
    Recompute();
}

void CanvasScaler::SetScreenSize(int width, int height) {
    // At least one pixel per side keeps the scale above zero, which ScreenToCanvas divides by.
    m_Screen =
        Vec2{static_cast<float>(std::max(1, width)), static_cast<float>(std::max(1, height))};
    Recompute();
}

void CanvasScaler::Recompute() {
    // The largest scale at which the whole design area still fits.
    m_Scale = std::min(m_Screen.x / m_Reference.x, m_Screen.y / m_Reference.y);
    Vec2 canvas = m_Screen / m_Scale;
    // Expand only as far as the aspect limits; beyond them the view is letterboxed.
    const float tallest = std::min(m_Tallest, m_Reference.x / m_Reference.y);
    const float widest = IsLandscape() ? kWidestLandscapeAspect : std::max(m_Widest, m_Reference.x / m_Reference.y);
    const float aspect = canvas.x / canvas.y;
    // A 1000 x 1000 window at the default settings has scale 0.521 and canvas 1920 x 1920; the
    // width is cut to 1440, so the viewport is 750 pixels wide from x = 125.
    if (aspect > widest) canvas.x = canvas.y * widest;
    if (aspect < tallest) canvas.y = canvas.x / tallest;
    m_Canvas = canvas;
    const Vec2 view = canvas * m_Scale;
    m_Viewport = Rect{(m_Screen.x - view.x) * 0.5f, (m_Screen.y - view.y) * 0.5f, view.x, view.y};
}

Vec2 CanvasScaler::ScreenToCanvas(Vec2 screen) const {
    return (screen - m_Viewport.Min()) / m_Scale;
}

Vec2 CanvasScaler::CanvasToScreen(Vec2 canvas) const {
    return canvas * m_Scale + m_Viewport.Min();
}

}  // namespace engine
