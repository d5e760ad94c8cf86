#pragma once
// A game-server answer that is one integer ({"mValue":3}).

#include "game/data/QKValue.h"

namespace game {

struct QKIntValue : QKValue {
    int mValue = 0;
};

}  // namespace game
