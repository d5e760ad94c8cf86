#pragma once
// A puzzle piece of the second puzzle set; the same columns as QKPuzzleInfo (defined, not loaded).

#include "game/data/QKPuzzleInfo.h"

namespace game {

class QKBPuzzleInfo : public QKPuzzleInfo {};

}  // namespace game
