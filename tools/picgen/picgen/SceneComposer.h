#pragma once
#include <cstdint>

#include "picgen/Scene.h"

namespace picgen {

// Composes a scene of a kind from a seed: picks a palette, lays out the cast of objects
// in the places they belong (sky, sea, ground, wall, table) with depth-scaled sizes and
// without crowding, and keeps a few extra hidden objects ready for "added" differences.
class SceneComposer {
public:
    static Scene Compose(SceneKind kind, uint64_t seed);
};

}  // namespace picgen
