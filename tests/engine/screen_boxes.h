#pragma once
// Pixel checks on a captured frame: the screen box a node covers (rows from the top, as
// in the image) and the share of a box's pixels near a colour.

#include <cmath>

#include "engine/App.h"
#include "engine/Node.h"
#include "engine/PixelBuffer.h"
#include "engine/RectTransform.h"

namespace screen_boxes {

struct Box {
    int x0, y0, x1, y1;
};

// The node's box, optionally one horizontal slice of it (`from`..`to` of its width), shrunk
// by `inset` pixels on every side so edges that blend with the background do not count.
inline Box BoxOf(const engine::App& app, const engine::Node& node, float from = 0.0f,
                 float to = 1.0f, int inset = 0) {
    const engine::Rect r = node.Transform().WorldRect();
    const engine::Vec2 a = app.CanvasToScreen(r.Min());
    const engine::Vec2 b = app.CanvasToScreen(r.Max());
    const int h = static_cast<int>(app.ScreenSize().y);
    const float w = b.x - a.x;
    return {static_cast<int>(a.x + w * from) + inset, h - static_cast<int>(b.y) + inset,
            static_cast<int>(a.x + w * to) - inset, h - static_cast<int>(a.y) - inset};
}

inline bool Near(engine::Color a, engine::Color b, float tolerance) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance &&
           std::abs(a.b - b.b) < tolerance;
}

inline float Share(const engine::PixelBuffer& image, Box box, engine::Color colour,
                   float tolerance = 0.08f) {
    int hits = 0;
    int total = 0;
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
            ++total;
            hits += Near(image.At(x, y), colour, tolerance) ? 1 : 0;
        }
    }
    return total > 0 ? static_cast<float>(hits) / total : 0.0f;
}

}  // namespace screen_boxes
