#pragma once
#include <cstddef>

#include "picgen/PixelRect.h"
#include "picgen/SceneObject.h"

namespace picgen {

// How the changed picture differs from the base at one place.
enum class DifferenceKind { Removed, Added, Recoloured, Resized, Moved, Mirrored };

const char* ToString(DifferenceKind kind);

// One difference of a picture: which object changed, how it looks afterwards, and the
// rectangle (image pixels, top-left origin) that holds every pixel it changes.
struct Difference {
    DifferenceKind kind = DifferenceKind::Removed;
    size_t objectIndex = 0;
    SceneObject after;
    PixelRect rect;
    double meanDelta = 0.0;  // mean colour difference inside `rect`, 0..255
    double lightness = 0.0;  // smallest mean L* change over the colour-vision views
};

}  // namespace picgen
