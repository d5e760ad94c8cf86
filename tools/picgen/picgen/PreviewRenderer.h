#pragma once
#include <string>

#include "picgen/Atlas.h"
#include "picgen/ColourVision.h"

namespace picgen {

// Renders a stage atlas the way a content author checks it: the base picture on top,
// the base with every patch laid in below, each difference outlined and numbered on both,
// the pictures as seen with `vision` (the marks keep their colours).
class PreviewRenderer {
public:
    // False with a reason when the atlas has no base sprite.
    static bool Render(const Atlas& atlas, Vision vision, Image* out, std::string* error);
};

}  // namespace picgen
