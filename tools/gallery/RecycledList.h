#pragma once
// A list of many rows in a scroll view that creates only the rows that can be visible at
// once (plus one) and reuses them as the view scrolls: a row that leaves the top comes back
// at the bottom showing the next index. The game's scroll list follows the same idea.

#include <functional>
#include <memory>
#include <vector>

#include "engine/NodeRef.h"
#include "engine/Template.h"

namespace engine {
class Node;
class ScrollRect;
}  // namespace engine

namespace gallery {

class RecycledList {
public:
    // Fills a row for a logical index.
    using BindRow = std::function<void(engine::Node& row, int index)>;

    RecycledList(engine::ScrollRect& scroll, std::shared_ptr<const engine::Template> row,
                 float rowHeight, BindRow bind);

    // Sets the number of entries; rows are created (at most the visible ones) and filled.
    bool SetCount(int count, std::string& error);
    int Count() const { return m_Count; }
    // Rows that exist, whatever the count.
    int CreatedRows() const { return static_cast<int>(m_Rows.size()); }
    // How many times a row was filled (for tests: scrolling one row fills one).
    int Binds() const { return m_Binds; }
    int FirstVisible() const { return m_First; }

private:
    void Refresh(bool force);

    engine::ScrollRect* m_Scroll;
    std::shared_ptr<const engine::Template> m_RowTemplate;
    float m_RowHeight;
    BindRow m_Bind;
    std::vector<engine::NodeRef> m_Rows;
    std::vector<int> m_Shown;  // the index each pooled row shows, -1 for none
    int m_Count = 0;
    int m_First = -1;
    int m_Binds = 0;
};

}  // namespace gallery
