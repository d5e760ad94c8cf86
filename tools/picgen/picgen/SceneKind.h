#pragma once

namespace picgen {

// The kinds of scene the generator composes; each has its own backdrop and its own cast
// of objects.
enum class SceneKind {
    Landscape,
    Town,
    Seaside,
    Room,
    Kitchen,
    Garden,
    Space,
    Underwater,
    Farm,
    Forest,
    CityNight,
    Winter,
};

constexpr int kSceneKindCount = 12;

const char* ToString(SceneKind kind);

}  // namespace picgen
