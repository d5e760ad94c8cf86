#pragma once
// A puzzle piece of the puzzle mode with its six unlock values (defined, not loaded).

#include <array>
#include <string>

#include "game/data/QKModelBase.h"
#include "game/data/QKNumberedFamily.h"

namespace game {

class QKPuzzleInfo : public QKModelBase {
public:
    int Conut = 0;  // so spelled in the table
    std::string Pos;
    int RotateTo = 0;
    std::array<int, 6> Unlock{};

    int UnlockCount() const { return m_Unlock.Count(); }
    int GetUnlock(int id) const { return m_Unlock.Get(id); }
    int GetUnlockAt(int index) const { return m_Unlock.GetAt(index); }

protected:
    void ParseColumns(ColumnReader& reader) override {
        reader.Columns(Conut, Pos, RotateTo, Unlock[0], Unlock[1], Unlock[2], Unlock[3], Unlock[4], Unlock[5]);
    }
    void GeneratePropertyArray() override { m_Unlock.Set(Unlock); }

private:
    QKNumberedFamily<int> m_Unlock{"Unlock"};
};

}  // namespace game
