#pragma once
// Engine internal: recognises two triangles that form an axis-aligned, evenly coloured,
// unrotated rectangle whose texture coordinates land on whole texels. Such quads are drawn
// as rectangle copies, which software rendering does far faster than triangles.

#include <SDL.h>

namespace engine {

struct BlitQuad {
    SDL_FRect dst;       // target pixels
    SDL_Rect src;        // texels (untextured quads leave it empty)
    bool flipX = false;  // the texture runs right to left
    bool flipY = false;  // the texture runs bottom to top

    // Fills `out` from six vertices when they are such a quad. `textured` false ignores the
    // texture coordinates; tw and th are the texture's size in texels.
    static bool Match(const SDL_Vertex* v, bool textured, int tw, int th, BlitQuad& out);
};

}  // namespace engine
