#pragma once
// The game's UI form row (the UIFormInfo table).

#include "game/data/QKUIFormInfoBase.h"

namespace game {

class QKUIFormInfo : public QKUIFormInfoBase {};

}  // namespace game
