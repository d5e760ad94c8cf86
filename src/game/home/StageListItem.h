#pragma once
// One row of the home stage list: three stage cells side by side showing list positions
// 3·row, 3·row + 1 and 3·row + 2 of the current tab.

#include <array>

#include "engine/Component.h"

namespace game {

class StageBtn;

class StageListItem : public engine::Component {
public:
    static constexpr int PerRow = 3;

    // Fills the three cells for `row`; false when the row's template lacks a cell.
    bool Render(int row);
    // Re-reads every cell's thumbnail.
    void RefreshStageIcons();
    StageBtn* Cell(int k) const;
    int Row() const { return m_Row; }

private:
    bool BindCells();

    std::array<StageBtn*, PerRow> m_Cells{};
    bool m_Bound = false;
    int m_Row = -1;
};

}  // namespace game
