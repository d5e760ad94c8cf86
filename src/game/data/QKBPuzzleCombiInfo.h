#pragma once
// A combination of the second puzzle set; the same columns as QKPuzzleCombiInfo (defined, not loaded).

#include "game/data/QKPuzzleCombiInfo.h"

namespace game {

class QKBPuzzleCombiInfo : public QKPuzzleCombiInfo {};

}  // namespace game
