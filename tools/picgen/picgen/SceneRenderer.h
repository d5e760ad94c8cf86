#pragma once
#include "picgen/Image.h"
#include "picgen/Scene.h"

namespace picgen {

// Draws a scene: the backdrop, then the objects far to near (by layer, then by anchor
// height). Rendering a region draws only that window of the picture, which is how
// single differences are measured cheaply.
class SceneRenderer {
public:
    static Image Render(const Scene& scene);
    static Image Render(const Scene& scene, const PixelRect& region);
};

}  // namespace picgen
