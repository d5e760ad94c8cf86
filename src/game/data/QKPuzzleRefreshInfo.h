/*
 * Reads six id lists followed by Min and Max from a table row, and serves the lists by id 1 to 6
 * or by position 0 to 5.
 */
#pragma once
// A puzzle refresh rule with six groups of ids (defined, not loaded).

#include <array>
#include <vector>

#include "game/data/QKModelBase.h"
#include "game/data/QKNumberedFamily.h"

namespace game {

class QKPuzzleRefreshInfo : public QKModelBase {
public:
    std::array<std::vector<int>, 6> Group;
    int Min = 0;
    int Max = 0;

    int GroupCount() const { return m_Group.Count(); }
    const std::vector<int>& GetGroup(int id) const { return m_Group.Get(id); }
    const std::vector<int>& GetGroupAt(int index) const { return m_Group.GetAt(index); }

protected:
    void ParseColumns(ColumnReader& reader) override {
        reader.Columns(Group[0], Group[1], Group[2], Group[3], Group[4], Group[5], Min, Max);
    }
    // The lookup holds copies, so later edits to Group do not show in GetGroup() until this runs
    // again.
    void GeneratePropertyArray() override { m_Group.Set(Group); }

private:
    QKNumberedFamily<std::vector<int>> m_Group{"Group"};
};

}  // namespace game
