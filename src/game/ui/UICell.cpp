/*
 * Stores the index it is given, without any range check.
 */
#include "game/ui/UICell.h"

namespace game {

void UICell::SetIdx(int idx) {
    m_Idx = idx;
}

}  // namespace game
