#pragma once
#include <cstdint>

#include "picgen/Colour.h"
#include "picgen/ObjectKind.h"
#include "picgen/PixelRect.h"

namespace picgen {

// One drawn object of a scene: what it is, where its anchor sits in the picture, how big
// it is, its colours, and whether it faces the other way. Differences are made by changing
// exactly one of these objects.
struct SceneObject {
    ObjectKind kind = ObjectKind::Tree;
    double x = 0.0;  // anchor in picture pixels, top-left origin
    double y = 0.0;
    double scale = 1.0;  // 1 = the kind's nominal size
    bool mirrored = false;
    bool hidden = false;  // present only in the changed picture (an "added" object)
    Colour primary;
    Colour secondary;
    Colour accent;
    uint32_t variant = 0;  // small details (number of windows, spots ...)
    int layer = 0;         // drawing order: lower layers first, then by anchor y

    // A conservative box around everything the object draws, in picture pixels.
    PixelRect Bounds() const;
};

}  // namespace picgen
