#pragma once
#include <optional>
#include <string>

#include "picgen/PixelRect.h"

namespace picgen {

// One sprite of an atlas: where it sits on the page and, for a difference patch, where it
// sits in the full picture (picture units, lower-left origin, y up).
struct AtlasSprite {
    std::string name;
    PixelRect rect;
    std::optional<PixelRect> picture;
};

}  // namespace picgen
