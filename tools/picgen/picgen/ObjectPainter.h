#pragma once
#include <cairo.h>

#include "picgen/PixelRect.h"
#include "picgen/SceneObject.h"

namespace picgen {

// Draws any scene object at its place in the picture, and knows how much room each kind
// takes, so that scenes can be laid out and differences cut without drawing first.
class ObjectPainter {
public:
    static void Draw(cairo_t* cr, const SceneObject& o);
    // The kind's drawing extent in local units: left, top, right, bottom.
    static void LocalBounds(ObjectKind kind, double* l, double* t, double* r, double* b);
    // True when the kind looks different mirrored (faces one way).
    static bool Asymmetric(ObjectKind kind);
};

}  // namespace picgen
