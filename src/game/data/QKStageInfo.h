#pragma once
// A numbered stage (its number as text) and the differences to find in it.

#include <string>

#include "game/data/QKModelBase.h"

namespace game {

class QKStageInfo : public QKModelBase {
public:
    std::string StageId;
    int DiffTargetNum = 0;

protected:
    void ParseColumns(ColumnReader& reader) override { reader.Columns(StageId, DiffTargetNum); }
};

}  // namespace game
