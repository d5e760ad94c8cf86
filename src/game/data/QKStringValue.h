#pragma once
// A game-server answer that is one text ({"mValue":"..."}).

#include <string>

#include "game/data/QKValue.h"

namespace game {

struct QKStringValue : QKValue {
    std::string mValue;
};

}  // namespace game
