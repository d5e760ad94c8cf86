#pragma once
// Marker base of the small value records a game-server answer is read into.

namespace game {

struct QKValue {
    virtual ~QKValue() = default;
};

}  // namespace game
