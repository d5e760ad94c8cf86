/*
 * Looks up the row's three cells by node name on first use, then passes each render or thumbnail
 * refresh on to them, with list positions worked out from the row number.
 */
#include "game/home/StageListItem.h"

#include <string>

#include "engine/FormBinding.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "game/home/StageBtn.h"

namespace game {

bool StageListItem::BindCells() {
    // A failed lookup is remembered as well: it leaves the cells null, so later calls return false
    // here without searching or logging again.
    if (m_Bound) return m_Cells[PerRow - 1] != nullptr;
    m_Bound = true;
    engine::FormBinding bind(GetNode());
    for (int k = 0; k < PerRow; ++k)
        m_Cells[static_cast<std::size_t>(k)] =
            bind.Get<StageBtn>("StageBtn" + std::to_string(k + 1));
    if (!bind.Ok()) {
        engine::Log::Error(bind.Error());
        m_Cells = {};
        return false;
    }
    return true;
}

bool StageListItem::Render(int row) {
    if (!BindCells()) return false;
    m_Row = row;
    for (int k = 0; k < PerRow; ++k)
        m_Cells[static_cast<std::size_t>(k)]->InitView(row * PerRow + k);
    return true;
}

void StageListItem::RefreshStageIcons() {
    if (!BindCells()) return;
    for (StageBtn* cell : m_Cells) cell->RefreshStageIcon();
}

StageBtn* StageListItem::Cell(int k) const {
    if (k < 0 || k >= PerRow) return nullptr;
    return m_Cells[static_cast<std::size_t>(k)];
}

}  // namespace game
