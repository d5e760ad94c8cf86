#pragma once
// The triangles an image draws for its sprite: simple, sliced (nine patches that keep the
// borders at their size), tiled, and filled (horizontal, vertical and radial wipes). Pure
// geometry in the rectangle's own units (lower-left origin, y upwards); texture
// coordinates are those of the sprite's page (origin top-left, v downwards).

#include <cstdint>
#include <vector>

#include "engine/AtlasIndex.h"
#include "engine/Math.h"

namespace engine {

enum class ImageType : std::uint8_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod : std::uint8_t {
    Horizontal = 0,
    Vertical = 1,
    Radial90 = 2,
    Radial180 = 3,
    Radial360 = 4,
};
// Where a fill starts. The meaning depends on the method:
//   Horizontal: 0 left, 1 right.            Vertical: 0 bottom, 1 top.
//   Radial90: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right (the centre corner).
//   Radial180: 0 bottom, 1 left, 2 top, 3 right (the edge the centre sits on).
//   Radial360: 0 bottom, 1 right, 2 top, 3 left (the direction the wipe starts from).
const char* ToString(ImageType type);
const char* ToString(FillMethod method);

struct UiVertex {
    Vec2 position;
    Vec2 uv;
};

class ImageGeometry {
public:
    // What the geometry needs to know of a sprite.
    struct SpriteFrame {
        Rect uv{0, 0, 1, 1};  // u, v of the top-left corner and the extent on the page
        Vec2 pixelSize{1, 1};
        SpriteBorder border;  // pixels
        float ppu = 100.0f;
    };
    struct Options {
        ImageType type = ImageType::Simple;
        FillMethod fillMethod = FillMethod::Radial360;
        int fillOrigin = 0;
        bool fillClockwise = true;
        float fillAmount = 1.0f;
        bool preserveAspect = false;
        bool fillCenter = true;
        Vec2 pivot{0.5f, 0.5f};  // of the rectangle: where a kept-aspect sprite sits
    };

    // Appends the triangles (three vertices each) for `rect` to `out`.
    static void Build(const Rect& rect, const SpriteFrame& sprite, const Options& options,
                      std::vector<UiVertex>& out);

    // The rectangle a kept-aspect sprite occupies inside `rect`.
    static Rect AspectFit(const Rect& rect, Vec2 spriteSize, Vec2 pivot);
    // Sum of the areas of a triangle list, for checks of fill shares.
    static float Area(const std::vector<UiVertex>& triangles);

private:
    static void AddQuad(const Rect& rect, const Rect& st, const SpriteFrame& sprite,
                        std::vector<UiVertex>& out);
    static void BuildSliced(const Rect& rect, const SpriteFrame& sprite, bool fillCenter,
                            std::vector<UiVertex>& out);
    static void BuildTiled(const Rect& rect, const SpriteFrame& sprite, std::vector<UiVertex>& out);
    static void BuildFilled(const Rect& rect, const SpriteFrame& sprite, const Options& options,
                            std::vector<UiVertex>& out);
    static void BuildRadial(const Rect& rect, const SpriteFrame& sprite, const Options& options,
                            std::vector<UiVertex>& out);
};

}  // namespace engine
