#pragma once
// A refresh rule of the second puzzle set; the same columns as QKPuzzleRefreshInfo (defined, not loaded).

#include "game/data/QKPuzzleRefreshInfo.h"

namespace game {

class QKBPuzzleRefreshInfo : public QKPuzzleRefreshInfo {};

}  // namespace game
