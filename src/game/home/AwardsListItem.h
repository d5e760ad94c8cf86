#pragma once
// One year of the awards list: the year and its months' cups, newest first, in rows of
// three (the last row may hold fewer).

#include <vector>

#include "engine/Component.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace game {

class AwardItem;

class AwardsListItem : public engine::Component {
public:
    static constexpr int PerRow = 3;

    // Shows year `year` with months `lastMonth` down to `firstMonth`; the block's height
    // grows with its rows. Returns that height.
    float Show(int year, int firstMonth, int lastMonth);
    void Relocalize();

    int Year() const { return m_Year; }
    int RowCount() const { return static_cast<int>(m_Rows.size()); }
    // The cups in the order shown.
    const std::vector<AwardItem*>& Cups() const { return m_Cups; }

private:
    engine::Text* m_YearText = nullptr;
    engine::Node* m_RowsNode = nullptr;
    std::vector<engine::Node*> m_Rows;
    std::vector<AwardItem*> m_Cups;
    int m_Year = 0;
};

}  // namespace game
