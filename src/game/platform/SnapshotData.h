#pragma once
// Saved-game answers of the native side. They carry no fields the game reads; the raw
// JSON is kept for whoever handles saved games.

#include <string>

namespace game {

struct SnapshotData {
    std::string Json;
};

struct SnapshotDataList {
    std::string Json;
};

}  // namespace game
