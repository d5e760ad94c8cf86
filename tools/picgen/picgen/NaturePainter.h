#pragma once
#include "picgen/DrawKit.h"
#include "picgen/SceneObject.h"

namespace picgen {

// Draws trees, plants, rocks, clouds and the lights of the sky, in the object's local frame (anchor
// at the origin, nominal size).
class NaturePainter {
public:
    // False when the kind is not one of this painter's.
    static bool Draw(const DrawKit& k, const SceneObject& o);
};

}  // namespace picgen
