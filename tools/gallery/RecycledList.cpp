/*
 * Shows a long list through a small pool of row nodes. SetCount sizes the content for all entries,
 * grows the pool to cover the view and forces a refill; after that each scroll event calls
 * Refresh, which refills only rows whose index changed.
 */
#include "gallery/RecycledList.h"

#include <cmath>

#include "engine/Node.h"
#include "engine/ScrollRect.h"
#include "engine/TemplateLoader.h"

namespace gallery {

RecycledList::RecycledList(engine::ScrollRect& scroll, std::shared_ptr<const engine::Template> row,
                           float rowHeight, BindRow bind)
    : m_Scroll(&scroll),
      m_RowTemplate(std::move(row)),
      m_RowHeight(rowHeight),
      m_Bind(std::move(bind)) {
    // The handler keeps this pointer, so the list must not move or die while the scroll view can
    // still report changes.
    m_Scroll->onValueChanged.Add([this](engine::Vec2) { Refresh(false); });
}

bool RecycledList::SetCount(int count, std::string& error) {
    engine::Node* content = m_Scroll->Content();
    if (!content || !m_RowTemplate || m_RowHeight <= 0.0f) {
        error = "recycled list: needs a content node, a row template and a row height";
        return false;
    }
    m_Count = std::max(0, count);
    content->Transform().SetSizeDelta({content->Transform().SizeDelta().x, m_Count * m_RowHeight});
    const float view = m_Scroll->ViewSize().y;
    // The extra row covers a view that cuts rows at both ends: 500 high with 96 high rows gives 6
    // + 1 = 7. The pool never shrinks.
    const int pool = std::min(m_Count, static_cast<int>(std::ceil(view / m_RowHeight)) + 1);
    while (static_cast<int>(m_Rows.size()) < pool) {
        auto built = engine::TemplateLoader::Instantiate(*m_RowTemplate, *content);
        if (!built) {
            error = built.error;
            return false;
        }
        m_Rows.push_back(built.node->Ref());
        m_Shown.push_back(-1);
    }
    Refresh(true);
    return true;
}

void RecycledList::Refresh(bool force) {
    engine::Node* content = m_Scroll->Content();
    if (!content || m_Rows.empty()) return;
    const float scrolled = std::max(0.0f, content->Transform().AnchoredPosition().y);
    // Stops the window at the end of the list: 1,000 entries and 7 rows give at most 993.
    const int first = std::min(static_cast<int>(scrolled / m_RowHeight),
                               std::max(0, m_Count - static_cast<int>(m_Rows.size())));
    if (first == m_First && !force) return;
    m_First = first;
    const int pool = static_cast<int>(m_Rows.size());
    for (int index = first; index < first + pool; ++index) {
        // Each index always lands in the same pooled row, so a row is refilled only when
        // the index it shows changes.
        const int slot = index % pool;
        engine::Node* row = m_Rows[slot].Get();
        if (!row) continue;
        const bool inRange = index < m_Count;
        row->SetActive(inRange);
        // With 7 rows, moving from first 3 to 4 refills only slot 3, from index 3 to 10.
        if (!inRange || (m_Shown[slot] == index && !force)) continue;
        row->Transform().SetAnchoredPosition({0.0f, -index * m_RowHeight});
        m_Shown[slot] = index;
        ++m_Binds;
        if (m_Bind) m_Bind(*row, index);
    }
}

}  // namespace gallery
