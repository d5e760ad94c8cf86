// Geometry of images: fill shares and directions, nine-slice borders, kept aspect.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ImageGeometry.h"

namespace {

using engine::FillMethod;
using engine::ImageGeometry;
using engine::ImageType;
using engine::Rect;
using engine::UiVertex;
using engine::Vec2;

// Sets only the pixel size; UVs, border and pixels per unit stay at their defaults unless a test
// changes them.
ImageGeometry::SpriteFrame Frame(float w = 100, float h = 100) {
    ImageGeometry::SpriteFrame f;
    f.pixelSize = {w, h};
    return f;
}

// Builds a filled image and returns its triangles. The default rectangle is off the origin and not
// square, so geometry that ignores the offset or mixes up the axes shows.
std::vector<UiVertex> Fill(FillMethod method, float amount, int origin = 0, bool cw = true,
                           Rect rect = {10, 20, 200, 100}) {
    ImageGeometry::Options o;
    o.type = ImageType::Filled;
    o.fillMethod = method;
    o.fillAmount = amount;
    o.fillOrigin = origin;
    o.fillClockwise = cw;
    std::vector<UiVertex> out;
    ImageGeometry::Build(rect, Frame(), o, out);
    return out;
}

// A point is inside a triangle when the cross products against its three edges don't have mixed
// signs. This works for either winding, and a point on an edge counts as covered.
bool Covers(const std::vector<UiVertex>& tris, Vec2 p) {
    // Written as i + 2 < size because size() - 2 would wrap around for an empty list.
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Vec2 a = tris[i].position, b = tris[i + 1].position, c = tris[i + 2].position;
        const float d1 = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        const float d2 = (c.x - b.x) * (p.y - b.y) - (c.y - b.y) * (p.x - b.x);
        const float d3 = (a.x - c.x) * (p.y - c.y) - (a.y - c.y) * (p.x - c.x);
        const bool neg = d1 < 0 || d2 < 0 || d3 < 0;
        const bool pos = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

TEST(ImageGeometryFill, EveryMethodCoversItsShareOfTheRectangle) {
    const float full = 200.0f * 100.0f;
    const FillMethod methods[] = {FillMethod::Horizontal, FillMethod::Vertical,
                                  FillMethod::Radial90, FillMethod::Radial180,
                                  FillMethod::Radial360};
    for (FillMethod method : methods) {
        for (float amount : {0.0f, 0.25f, 0.5f, 1.0f}) {
            for (int origin = 0; origin < 4; ++origin) {
                for (bool cw : {true, false}) {
                    const auto tris = Fill(method, amount, origin, cw);
                    // The wipe angle grows evenly, not the area: a quarter of a 90 or 180
                    // degree wipe is not a quarter of the rectangle. Half and whole are, and
                    // every quarter of a full turn is.
                    const bool partialSweep =
                        method == FillMethod::Radial90 || method == FillMethod::Radial180;
                    // For example, 22.5 degrees swept from the corner of a unit square cover
                    // tan(22.5°) / 2, about 0.21 of it and not 0.25.
                    if (partialSweep && amount == 0.25f) continue;
                    EXPECT_NEAR(ImageGeometry::Area(tris) / full, amount, 1e-3f)
                        << ToString(method) << " amount " << amount << " origin " << origin
                        << (cw ? " cw" : " ccw");
                }
            }
        }
    }
    // An amount of zero yields no vertices at all, not triangles without area.
    EXPECT_TRUE(Fill(FillMethod::Radial360, 0.0f).empty());
    // Amounts above 1 are clamped: the area stays 20000 instead of growing to 34000.
    EXPECT_NEAR(ImageGeometry::Area(Fill(FillMethod::Horizontal, 1.7f)), full, 1e-2f);
}

TEST(ImageGeometryFill, FillsGrowFromTheirOriginInTheirDirection) {
    // Rect 10,20 200x100: centre 110,70.
    struct Case {
        FillMethod method;
        int origin;
        bool cw;
        Vec2 inside;
        Vec2 outside;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, true, {30, 70}, {190, 70}},
        {FillMethod::Horizontal, 1, true, {190, 70}, {30, 70}},
        {FillMethod::Vertical, 0, true, {110, 25}, {110, 115}},
        {FillMethod::Vertical, 1, true, {110, 115}, {110, 25}},
        // A radial 360 wipe from the bottom, clockwise, passes the left side first.
        {FillMethod::Radial360, 0, true, {20, 30}, {200, 30}},
        {FillMethod::Radial360, 0, false, {200, 30}, {20, 30}},
        {FillMethod::Radial360, 2, true, {200, 110}, {20, 110}},
    };
    for (const Case& c : cases) {
        // A quarter fill is 50 units wide or 25 high. Horizontal from origin 0 covers x 10..60,
        // which holds 30 but not 190; vertical from origin 1 covers y 95..120, which holds 115 but
        // not 25. A quarter of a full turn is one quadrant around the centre.
        const auto tris = Fill(c.method, 0.25f, c.origin, c.cw);
        EXPECT_TRUE(Covers(tris, c.inside)) << ToString(c.method) << " origin " << c.origin;
        EXPECT_FALSE(Covers(tris, c.outside)) << ToString(c.method) << " origin " << c.origin;
    }
}

TEST(ImageGeometryFill, TextureFollowsTheFilledPart) {
    ImageGeometry::SpriteFrame f = Frame();
    f.uv = {0.5f, 0.0f, 0.25f, 0.5f};  // sprite on the page: u 0.5..0.75, v 0..0.5
    ImageGeometry::Options o;
    o.type = ImageType::Filled;
    o.fillMethod = FillMethod::Horizontal;
    o.fillAmount = 0.5f;
    std::vector<UiVertex> out;
    ImageGeometry::Build({0, 0, 100, 100}, f, o, out);
    // The extremes start at the opposite ends of the 0..1 range, so the first vertices replace
    // them.
    float maxU = 0, minV = 1, maxV = 0;
    for (const auto& v : out) {
        maxU = std::max(maxU, v.uv.x);
        minV = std::min(minV, v.uv.y);
        maxV = std::max(maxV, v.uv.y);
        // The bottom of the rectangle shows the bottom of the sprite (larger v).
        if (v.position.y == 0) {
            EXPECT_FLOAT_EQ(v.uv.y, 0.5f);
        }
    }
    // Half of the sprite's 0.25 of u is shown: 0.5 + 0.25 * 0.5 = 0.625. The texture is cut off
    // with the fill, not squeezed into it, and v keeps its full range.
    EXPECT_FLOAT_EQ(maxU, 0.625f);
    EXPECT_FLOAT_EQ(minV, 0.0f);
    EXPECT_FLOAT_EQ(maxV, 0.5f);
}

// Reduces vertex coordinates to the distinct grid lines. Sorting comes first because std::unique
// only drops neighbours, and the tolerance merges values that differ by float rounding.
std::vector<float> SortedUnique(std::vector<float> v) {
    std::sort(v.begin(), v.end());
    v.erase(
        std::unique(v.begin(), v.end(), [](float a, float b) { return std::fabs(a - b) < 1e-4f; }),
        v.end());
    return v;
}

TEST(ImageGeometrySliced, BordersKeepTheirSizeAndShrinkWhenTheRectIsSmall) {
    ImageGeometry::SpriteFrame f = Frame(96, 96);
    // The order is left, bottom, right, top, as the first case shows: x lines at 40 and 300 - 20 =
    // 280, y lines at 30 and 200 - 10 = 190.
    f.border = {40, 30, 20, 10};
    ImageGeometry::Options o;
    o.type = ImageType::Sliced;
    struct Case {
        Rect rect;
        float ppu;
        std::vector<float> xs;
        std::vector<float> ys;
    };
    const Case cases[] = {
        {{0, 0, 300, 200}, 100, {0, 40, 280, 300}, {0, 30, 190, 200}},
        // At 200 pixels per unit the borders are half as wide in units.
        {{0, 0, 300, 200}, 200, {0, 20, 290, 300}, {0, 15, 195, 200}},
        // Narrower than both borders: they shrink in proportion and meet.
        {{0, 0, 30, 20}, 100, {0, 20, 30}, {0, 15, 20}},
    };
    for (const Case& c : cases) {
        f.ppu = c.ppu;
        std::vector<UiVertex> out;
        ImageGeometry::Build(c.rect, f, o, out);
        std::vector<float> xs, ys;
        for (const auto& v : out) {
            xs.push_back(v.position.x);
            ys.push_back(v.position.y);
        }
        // In the narrow case the side borders need 60 units but have 30, so both are halved to 20
        // and 10. The middle column has no width left, and three lines remain instead of four.
        EXPECT_EQ(SortedUnique(xs), c.xs);
        EXPECT_EQ(SortedUnique(ys), c.ys);
        // The summed area equals the rectangle's only if the patches neither overlap nor leave
        // holes.
        EXPECT_NEAR(ImageGeometry::Area(out), c.rect.w * c.rect.h, 1e-2f);
    }
    // The corner patch shows the corner pixels of the sprite.
    f.ppu = 100;
    std::vector<UiVertex> out;
    ImageGeometry::Build({0, 0, 300, 200}, f, o, out);
    for (const auto& v : out) {
        // This is the inner corner of the bottom-left patch. At 100 pixels per unit 40 border
        // pixels are 40 units, so u is 40 / 96; v counts from the top of the sprite, so 30 pixels
        // up from the bottom is 1 - 30 / 96.
        if (v.position.x == 40 && v.position.y == 30) {
            EXPECT_NEAR(v.uv.x, 40.0f / 96, 1e-5f);
            EXPECT_NEAR(v.uv.y, 1 - 30.0f / 96, 1e-5f);
        }
    }
    // Without its centre the middle is left open.
    o.fillCenter = false;
    // Emptied first so that the area below counts this build alone.
    out.clear();
    ImageGeometry::Build({0, 0, 300, 200}, f, o, out);
    // The middle is 300 - 40 - 20 = 240 by 200 - 30 - 10 = 160, which leaves 21600 for the frame
    // around it.
    EXPECT_NEAR(ImageGeometry::Area(out), 300 * 200 - 240 * 160, 1e-2f);
}

TEST(ImageGeometrySimple, PreserveAspectFitsTheSpriteAtThePivot) {
    struct Case {
        Rect rect;
        Vec2 pivot;
        Rect expect;
    };
    // The square sprite is scaled up to the shorter side, 100, and the pivot shares out the 300
    // units left over: 0.5 puts 150 before it, 0 none and 1 all 300.
    const Case cases[] = {
        {{0, 0, 400, 100}, {0.5f, 0.5f}, {150, 0, 100, 100}},
        {{0, 0, 400, 100}, {0, 0.5f}, {0, 0, 100, 100}},
        {{0, 0, 100, 400}, {0.5f, 1}, {0, 300, 100, 100}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ImageGeometry::AspectFit(c.rect, {50, 50}, c.pivot), c.expect);
    }
    ImageGeometry::Options o;
    o.preserveAspect = true;
    std::vector<UiVertex> out;
    ImageGeometry::Build({0, 0, 400, 100}, Frame(50, 50), o, out);
    // Build applies the same fit: the area is that of the 100 x 100 square, not the 40000 of the
    // whole rectangle.
    EXPECT_NEAR(ImageGeometry::Area(out), 100 * 100, 1e-2f);
}

}  // namespace
