#include "engine/BlitQuad.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool Near(float a, float b) {
    return std::fabs(a - b) < 0.01f;
}

bool SameColor(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

bool BlitQuad::Match(const SDL_Vertex* v, bool textured, int tw, int th, BlitQuad& out) {
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int k = 0; k < 6; ++k) {
        if (!SameColor(v[k].color, v[0].color)) return false;
        x0 = std::min(x0, v[k].position.x);
        x1 = std::max(x1, v[k].position.x);
        y0 = std::min(y0, v[k].position.y);
        y1 = std::max(y1, v[k].position.y);
    }
    // Every vertex on a corner; corner index = (right ? 1 : 0) + (bottom ? 2 : 0).
    int corners[6];
    for (int k = 0; k < 6; ++k) {
        const bool left = Near(v[k].position.x, x0), right = Near(v[k].position.x, x1);
        const bool top = Near(v[k].position.y, y0), bottom = Near(v[k].position.y, y1);
        if ((!left && !right) || (!top && !bottom)) return false;
        corners[k] = (right && !left ? 1 : 0) + (bottom && !top ? 2 : 0);
    }
    // Each triangle has three distinct corners and together they have all four, so they
    // are the two halves of the rectangle.
    unsigned seenA = 0, seenB = 0;
    for (int k = 0; k < 3; ++k) seenA |= 1u << corners[k];
    for (int k = 3; k < 6; ++k) seenB |= 1u << corners[k];
    if (__builtin_popcount(seenA) != 3 || __builtin_popcount(seenB) != 3 ||
        (seenA | seenB) != 15u) {
        return false;
    }
    out.dst = SDL_FRect{x0, y0, x1 - x0, y1 - y0};
    out.src = SDL_Rect{0, 0, 0, 0};
    out.flipX = out.flipY = false;
    if (!textured) return true;
    // u depends on x only and v on y only.
    float u[2] = {-1, -1}, w[2] = {-1, -1};
    for (int k = 0; k < 6; ++k) {
        const int cx = corners[k] & 1, cy = corners[k] >> 1;
        if (u[cx] < 0) u[cx] = v[k].tex_coord.x;
        if (w[cy] < 0) w[cy] = v[k].tex_coord.y;
        if (!Near(u[cx], v[k].tex_coord.x) || !Near(w[cy], v[k].tex_coord.y)) return false;
    }
    const float sx0 = std::min(u[0], u[1]) * tw, sx1 = std::max(u[0], u[1]) * tw;
    const float sy0 = std::min(w[0], w[1]) * th, sy1 = std::max(w[0], w[1]) * th;
    // Fractional texel edges (a partly filled bar) stay triangles: a blit would round them.
    for (float e : {sx0, sx1, sy0, sy1}) {
        if (std::fabs(e - std::round(e)) > 0.01f) return false;
    }
    out.src =
        SDL_Rect{static_cast<int>(std::round(sx0)), static_cast<int>(std::round(sy0)),
                 static_cast<int>(std::round(sx1 - sx0)), static_cast<int>(std::round(sy1 - sy0))};
    if (out.src.w <= 0 || out.src.h <= 0) return false;
    out.flipX = u[1] < u[0];
    out.flipY = w[1] < w[0];
    return true;
}

}  // namespace engine
