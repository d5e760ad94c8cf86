#pragma once
// A puzzle combination with six counts and six limits (defined, not loaded).

#include <array>

#include "game/data/QKModelBase.h"
#include "game/data/QKNumberedFamily.h"

namespace game {

class QKBPuzzleCombiInfo : public QKModelBase {
public:
    int Total = 0;
    std::array<int, 6> Count{};
    std::array<int, 6> Limit{};

    int CountCount() const { return m_Count.Count(); }
    int GetCount(int id) const { return m_Count.Get(id); }
    int GetCountAt(int index) const { return m_Count.GetAt(index); }
    int LimitCount() const { return m_Limit.Count(); }
    int GetLimit(int id) const { return m_Limit.Get(id); }
    int GetLimitAt(int index) const { return m_Limit.GetAt(index); }

protected:
    void ParseColumns(ColumnReader& reader) override {
        reader.Columns(Total, Count[0], Count[1], Count[2], Count[3], Count[4], Count[5], Limit[0], Limit[1],
                       Limit[2], Limit[3], Limit[4], Limit[5]);
    }
    void GeneratePropertyArray() override {
        m_Count.Set(Count);
        m_Limit.Set(Limit);
    }

private:
    QKNumberedFamily<int> m_Count{"Count"};
    QKNumberedFamily<int> m_Limit{"Limit"};
};

}  // namespace game
