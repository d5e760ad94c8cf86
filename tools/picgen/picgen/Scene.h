#pragma once
#include <cstdint>
#include <vector>

#include "picgen/Colour.h"
#include "picgen/SceneKind.h"
#include "picgen/SceneObject.h"

namespace picgen {

// A composed picture before drawing: the backdrop (sky, ground, walls ...) chosen by kind
// and palette, and the objects standing in it. Objects flagged hidden are extra objects
// kept ready for "added" differences.
struct Scene {
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 666;

    SceneKind kind = SceneKind::Landscape;
    uint64_t seed = 0;
    double horizon = 360;  // where the ground, floor, sea or table begins
    Colour skyTop;
    Colour skyBottom;
    Colour groundFar;
    Colour groundNear;
    Colour detail;  // wallpaper, tiles, stripes, fence ...
    std::vector<SceneObject> objects;
};

}  // namespace picgen
