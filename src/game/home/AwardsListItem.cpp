/*
 * Builds one year's block of cups. Show creates rows from the template slot, fills them from the
 * last month back to the first and resizes the block to fit. The height it returns lets the caller
 * place the next block below. Relocalize passes a language change on to the cups that Show
 * collected.
 */
#include "game/home/AwardsListItem.h"

#include "engine/FormBinding.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/home/AwardItem.h"
#include "game/ui/TemplateSlot.h"

namespace game {

float AwardsListItem::Show(int year, int firstMonth, int lastMonth) {
    engine::FormBinding bind(GetNode());
    m_YearText = bind.Get<engine::Text>("Header/Year");
    m_RowsNode = bind.GetNode("Rows");
    auto* rowTemplate = GetNode().GetComponent<TemplateSlot>();
    auto& rect = GetNode().Transform();
    // The height is read before the resize below and counts as the header, so Show expects a
    // freshly created block.
    const float header = rect.SizeDelta().y;
    if (!bind.Ok() || rowTemplate == nullptr) {
        engine::Log::Error("AwardsListItem: " + (bind.Ok() ? "no row template" : bind.Error()));
        return header;
    }
    m_Year = year;
    m_YearText->SetText(std::to_string(year));
    m_Rows.clear();
    m_Cups.clear();
    float rowHeight = 0.0f;
    int placed = 0;
    for (int month = lastMonth; month >= firstMonth; ++placed) {
        engine::Node* row = rowTemplate->Instantiate(*m_RowsNode);
        if (row == nullptr) break;
        rowHeight = row->Transform().SizeDelta().y;
        row->Transform().SetAnchoredPosition(
            {0.0f, -rowHeight * static_cast<float>(placed)});
        m_Rows.push_back(row);
        // Months 5 to 1 give a row of 5, 4, 3 and a row of 2, 1 with its third cup hidden. A slot
        // without an AwardItem is skipped and its month goes to the next slot.
        for (int k = 0; k < PerRow; ++k) {
            auto* cup = row->Find("Cup" + std::to_string(k));
            AwardItem* item = cup ? cup->GetComponent<AwardItem>() : nullptr;
            if (item == nullptr) continue;
            const bool used = month >= firstMonth;
            cup->SetActive(used);
            if (!used) continue;
            item->Show(year, month);
            m_Cups.push_back(item);
            --month;
        }
    }
    // A header of 80 and two rows of 200 make 480.
    const float height = header + rowHeight * static_cast<float>(m_Rows.size());
    rect.SetSizeDelta({rect.SizeDelta().x, height});
    return height;
}

void AwardsListItem::Relocalize() {
    for (AwardItem* cup : m_Cups) cup->Relocalize();
}

}  // namespace game
