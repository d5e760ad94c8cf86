/*
 * Builds triangle lists by working in sprite coordinates from 0 to 1 and mapping them to the
 * rectangle and to the texture page. Build chooses the target area and dispatches on the image
 * type. Simple, sliced, tiled and straight fills end in AddQuad, while radial fills make a fan
 * around a centre point. Results are appended, so a caller that reuses its vector has to clear it
 * first. There is no shared state; everything comes from the arguments.
 */
#include "engine/ImageGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// Sprite coordinates s, t (0..1, t upwards) to a point of `rect` and to page uv.
UiVertex At(const Rect& rect, const ImageGeometry::SpriteFrame& sprite, Vec2 st, Vec2 pos) {
    (void)rect;
    // The vertical axis flips here: t = 0, the sprite's bottom, maps to uv.y + uv.h, and t = 1
    // maps to uv.y.
    return {pos, {sprite.uv.x + st.x * sprite.uv.w, sprite.uv.y + (1.0f - st.y) * sprite.uv.h}};
}

Vec2 Lerp2(const Rect& rect, Vec2 n) {
    return {rect.x + n.x * rect.w, rect.y + n.y * rect.h};
}

// Where a ray from `c` (inside or on the unit square) in direction `d` leaves the square.
Vec2 ExitPoint(Vec2 c, Vec2 d) {
    // The nearest side hit along the ray wins. From (0.5, 0.5) in direction (1, 0) t becomes 0.5
    // and the exit is (1, 0.5). Components close to zero are skipped to avoid dividing by them,
    // and the final clamp removes rounding overshoot.
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1.0f - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1.0f - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    Vec2 p = c + d * t;
    return {Clamp01(p.x), Clamp01(p.y)};
}

// Angles run counter-clockwise from the positive x axis. The sweep is the unsigned angle of a full
// fill; BuildRadial applies the direction.
struct RadialSetup {
    Vec2 center;
    float startDegrees;
    float sweepDegrees;
};

RadialSetup Radial(FillMethod method, int origin, bool clockwise) {
    // Wraps any origin into 0..3, negatives included: -1 becomes 3. The table lookups below depend
    // on it.
    origin = ((origin % 4) + 4) % 4;
    if (method == FillMethod::Radial90) {
        static constexpr std::array<Vec2, 4> kCorners = {Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 1},
                                                         Vec2{1, 0}};
        // The angle from each corner to the middle of the square. Starting half a sweep to one
        // side keeps the quarter turn inside: at corner 0 a clockwise fill runs from 90 down to 0,
        // a counter-clockwise one from 0 up to 90.
        static constexpr std::array<float, 4> kInward = {45, -45, -135, 135};
        const float inward = kInward[static_cast<std::size_t>(origin)];
        return {kCorners[static_cast<std::size_t>(origin)],
                clockwise ? inward + 45.0f : inward - 45.0f, 90.0f};
    }
    if (method == FillMethod::Radial180) {
        static constexpr std::array<Vec2, 4> kEdges = {Vec2{0.5f, 0}, Vec2{0, 0.5f}, Vec2{0.5f, 1},
                                                       Vec2{1, 0.5f}};
        // The same scheme from an edge's midpoint: at the bottom edge a clockwise fill starts at
        // 180, passes 90 and ends at 0.
        static constexpr std::array<float, 4> kInward = {90, 0, -90, 180};
        const float inward = kInward[static_cast<std::size_t>(origin)];
        return {kEdges[static_cast<std::size_t>(origin)],
                clockwise ? inward + 90.0f : inward - 90.0f, 180.0f};
    }
    // A full turn starts at the same angle in both directions, so clockwise plays no part here.
    static constexpr std::array<float, 4> kStart = {-90, 0, 90, 180};
    return {{0.5f, 0.5f}, kStart[static_cast<std::size_t>(origin)], 360.0f};
}

Vec2 Direction(float degrees) {
    const float r = degrees * kPi / 180.0f;
    return {std::cos(r), std::sin(r)};
}

}  // namespace

const char* ToString(ImageType type) {
    switch (type) {
        case ImageType::Simple:
            return "Simple";
        case ImageType::Sliced:
            return "Sliced";
        case ImageType::Tiled:
            return "Tiled";
        case ImageType::Filled:
            return "Filled";
    }
    // Reached for a value outside the enumerators, such as one cast from an integer.
    return "Simple";
}

const char* ToString(FillMethod method) {
    switch (method) {
        case FillMethod::Horizontal:
            return "Horizontal";
        case FillMethod::Vertical:
            return "Vertical";
        case FillMethod::Radial90:
            return "Radial90";
        case FillMethod::Radial180:
            return "Radial180";
        case FillMethod::Radial360:
            return "Radial360";
    }
    return "Radial360";
}

Rect ImageGeometry::AspectFit(const Rect& rect, Vec2 spriteSize, Vec2 pivot) {
    // Empty sizes have no usable ratio, so the rectangle comes back unchanged.
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || rect.w <= 0 || rect.h <= 0) return rect;
    const float spriteRatio = spriteSize.x / spriteSize.y;
    const float rectRatio = rect.w / rect.h;
    Rect out = rect;
    // A relatively wider sprite keeps the full width and loses height. A 200 x 100 sprite in a 100
    // x 100 rectangle becomes 100 x 50, and a pivot of 0.5 moves it up by 25, half the spare
    // height.
    if (spriteRatio > rectRatio) {
        out.h = rect.w / spriteRatio;
        out.y = rect.y + (rect.h - out.h) * pivot.y;
    } else {
        out.w = rect.h * spriteRatio;
        out.x = rect.x + (rect.w - out.w) * pivot.x;
    }
    return out;
}

float ImageGeometry::Area(const std::vector<UiVertex>& triangles) {
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vec2 a = triangles[i].position;
        const Vec2 b = triangles[i + 1].position;
        const Vec2 c = triangles[i + 2].position;
        // The absolute value makes winding irrelevant, which matters because radial fans wind
        // either way. Overlapping triangles are counted twice.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

void ImageGeometry::AddQuad(const Rect& rect, const Rect& st, const SpriteFrame& sprite,
                            std::vector<UiVertex>& out) {
    // Callers rely on this to drop empty pieces, such as the patches of a sliced sprite whose
    // border is zero on one side.
    if (rect.w <= 0 || rect.h <= 0) return;
    const UiVertex bl = At(rect, sprite, {st.x, st.y}, {rect.x, rect.y});
    const UiVertex br = At(rect, sprite, {st.x + st.w, st.y}, {rect.x + rect.w, rect.y});
    const UiVertex tr =
        At(rect, sprite, {st.x + st.w, st.y + st.h}, {rect.x + rect.w, rect.y + rect.h});
    const UiVertex tl = At(rect, sprite, {st.x, st.y + st.h}, {rect.x, rect.y + rect.h});
    out.insert(out.end(), {bl, br, tr, bl, tr, tl});
}

void ImageGeometry::Build(const Rect& rect, const SpriteFrame& sprite, const Options& options,
                          std::vector<UiVertex>& out) {
    if (rect.w <= 0 || rect.h <= 0) return;
    // Sliced and tiled images ignore the aspect option and use the full rectangle.
    const bool keepsAspect = options.preserveAspect && (options.type == ImageType::Simple ||
                                                        options.type == ImageType::Filled);
    const Rect area = keepsAspect ? AspectFit(rect, sprite.pixelSize, options.pivot) : rect;
    switch (options.type) {
        case ImageType::Simple:
            AddQuad(area, {0, 0, 1, 1}, sprite, out);
            return;
        case ImageType::Sliced:
            if (sprite.border.IsZero()) {
                AddQuad(area, {0, 0, 1, 1}, sprite, out);
            } else {
                BuildSliced(area, sprite, options.fillCenter, out);
            }
            return;
        case ImageType::Tiled:
            BuildTiled(area, sprite, out);
            return;
        case ImageType::Filled:
            BuildFilled(area, sprite, options, out);
            return;
    }
}

void ImageGeometry::BuildSliced(const Rect& rect, const SpriteFrame& sprite, bool fillCenter,
                                std::vector<UiVertex>& out) {
    // Borders keep their size in units; a rectangle smaller than both borders shrinks them
    // in proportion so the corners still meet.
    const float unitsPerPixel = 100.0f / sprite.ppu;
    float left = sprite.border.left * unitsPerPixel;
    float right = sprite.border.right * unitsPerPixel;
    float bottom = sprite.border.bottom * unitsPerPixel;
    float top = sprite.border.top * unitsPerPixel;
    // With borders of 30 and 30 in a width of 40, k is 2/3 and both become 20. The middle column
    // then has no width and AddQuad drops it. Each axis shrinks on its own.
    if (left + right > rect.w && left + right > 0) {
        const float k = rect.w / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > rect.h && bottom + top > 0) {
        const float k = rect.h / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {rect.x, rect.x + left, rect.x + rect.w - right, rect.x + rect.w};
    const float ys[4] = {rect.y, rect.y + bottom, rect.y + rect.h - top, rect.y + rect.h};
    // The texture cuts use the original border pixels, not the shrunken sizes, so a squeezed
    // corner still shows its whole artwork. The sprite's pixel size must be non-zero here.
    const float ss[4] = {0, sprite.border.left / sprite.pixelSize.x,
                         1 - sprite.border.right / sprite.pixelSize.x, 1};
    const float ts[4] = {0, sprite.border.bottom / sprite.pixelSize.y,
                         1 - sprite.border.top / sprite.pixelSize.y, 1};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCenter) continue;
            AddQuad({xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]},
                    {ss[col], ts[row], ss[col + 1] - ss[col], ts[row + 1] - ts[row]}, sprite, out);
        }
    }
}

void ImageGeometry::BuildTiled(const Rect& rect, const SpriteFrame& sprite,
                               std::vector<UiVertex>& out) {
    const float unitsPerPixel = 100.0f / sprite.ppu;
    const float tileW = sprite.pixelSize.x * unitsPerPixel;
    const float tileH = sprite.pixelSize.y * unitsPerPixel;
    if (tileW <= 0 || tileH <= 0) return;
    // Very small tiles over a big rectangle would make a huge mesh; cap the count.
    constexpr int kMaxTiles = 4096;
    // A 1000 x 1000 rectangle with 10 x 10 tiles would need 10000 of them, so the sprite is
    // stretched over it as one quad instead.
    if ((rect.w / tileW) * (rect.h / tileH) > kMaxTiles) {
        AddQuad(rect, {0, 0, 1, 1}, sprite, out);
        return;
    }
    // Tiling starts at the lower-left corner. The small margin keeps accumulated rounding from
    // adding a sliver of a tile at the far edge.
    for (float y = rect.y; y < rect.y + rect.h - 1e-4f; y += tileH) {
        const float h = std::min(tileH, rect.y + rect.h - y);
        for (float x = rect.x; x < rect.x + rect.w - 1e-4f; x += tileW) {
            const float w = std::min(tileW, rect.x + rect.w - x);
            // The last tile is cut, not squeezed: a width of 250 with tiles of 100 gives 100, 100
            // and 50, the last showing the left half of the sprite.
            AddQuad({x, y, w, h}, {0, 0, w / tileW, h / tileH}, sprite, out);
        }
    }
}

void ImageGeometry::BuildFilled(const Rect& rect, const SpriteFrame& sprite, const Options& options,
                                std::vector<UiVertex>& out) {
    // Options can be filled in directly, without the clamping setter of Image, so the amount is
    // limited here as well.
    const float amount = Clamp01(options.fillAmount);
    if (amount <= 0.0f) return;
    if (options.fillMethod == FillMethod::Horizontal) {
        // Position and texture use the same share, so the sprite is revealed, not squashed. An
        // amount of 0.25 from origin 1 covers 0.75 to 1.
        const float start = (options.fillOrigin == 1) ? 1.0f - amount : 0.0f;
        AddQuad({rect.x + start * rect.w, rect.y, amount * rect.w, rect.h}, {start, 0, amount, 1},
                sprite, out);
        return;
    }
    if (options.fillMethod == FillMethod::Vertical) {
        const float start = (options.fillOrigin == 1) ? 1.0f - amount : 0.0f;
        AddQuad({rect.x, rect.y + start * rect.h, rect.w, amount * rect.h}, {0, start, 1, amount},
                sprite, out);
        return;
    }
    BuildRadial(rect, sprite, options, out);
}

void ImageGeometry::BuildRadial(const Rect& rect, const SpriteFrame& sprite, const Options& options,
                                std::vector<UiVertex>& out) {
    const RadialSetup setup = Radial(options.fillMethod, options.fillOrigin, options.fillClockwise);
    const float amount = Clamp01(options.fillAmount);
    const float sweep = setup.sweepDegrees * amount;
    const float sign = options.fillClockwise ? -1.0f : 1.0f;

    // The wiped region is the centre plus the square's outline from the start ray to the
    // end ray, corners included; a fan from the centre covers it.
    std::array<std::pair<float, Vec2>, 6> outline{};
    // Six slots suffice: the start point, up to four corners and the end point.
    std::size_t count = 0;
    outline[count++] = {0.0f, ExitPoint(setup.center, Direction(setup.startDegrees))};
    static constexpr std::array<Vec2, 4> kCorners = {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1},
                                                     Vec2{0, 1}};
    for (const Vec2 corner : kCorners) {
        const Vec2 d = corner - setup.center;
        // A Radial90 centre is itself a corner and has no direction from itself.
        if (d.Length() < 1e-6f) continue;
        const float degrees = std::atan2(d.y, d.x) * 180.0f / kPi;
        // Progress is the angle travelled from the start in the fill direction. For a clockwise
        // Radial360 from the bottom the start is -90: corner (0, 0) at -135 gives 45, and (0, 1)
        // at 135 gives -225, which wraps to 135. At half fill the sweep is 180, so both are kept,
        // while (1, 1) at 225 is left out.
        float progress = std::fmod(sign * (degrees - setup.startDegrees), 360.0f);
        if (progress < 0) progress += 360.0f;
        // Corners at either end of the sweep are skipped, since the start or end point already
        // lies there and would make an empty triangle.
        if (progress > 1e-4f && progress < sweep - 1e-4f) outline[count++] = {progress, corner};
    }
    // Corners were found in table order, but the fan needs them in sweep order. The start point in
    // slot 0 never moves.
    for (std::size_t i = 2; i < count; ++i) {  // at most four corners: insertion sort
        for (std::size_t j = i; j > 1 && outline[j].first < outline[j - 1].first; --j) {
            std::swap(outline[j], outline[j - 1]);
        }
    }
    // The end point is added after sorting so it stays last. On a full turn it meets the start
    // point and closes the fan.
    outline[count++] = {sweep,
                        ExitPoint(setup.center, Direction(setup.startDegrees + sign * sweep))};

    const UiVertex center = At(rect, sprite, setup.center, Lerp2(rect, setup.center));
    // Angles are measured in the unit square and stretched afterwards, so in a wide rectangle a
    // diagonal ray still meets the corner. Neighbouring outline points share a triangle with the
    // centre, giving one triangle fewer than there are points, wound in the fill direction.
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const Vec2 a = outline[i].second;
        const Vec2 b = outline[i + 1].second;
        out.push_back(center);
        out.push_back(At(rect, sprite, a, Lerp2(rect, a)));
        out.push_back(At(rect, sprite, b, Lerp2(rect, b)));
    }
}

}  // namespace engine
