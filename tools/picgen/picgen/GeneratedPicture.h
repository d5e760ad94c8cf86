#pragma once
#include <vector>

#include "picgen/Difference.h"
#include "picgen/Image.h"
#include "picgen/Scene.h"

namespace picgen {

// A finished stage picture: the base image and, per difference, its patch (the changed
// picture inside the difference's rectangle).
struct GeneratedPicture {
    Scene scene;
    Image base;
    std::vector<Difference> differences;
    std::vector<Image> patches;

    // The base with every patch laid over it: what the lower picture shows.
    Image Changed() const;
};

}  // namespace picgen
