#pragma once
// A stage after whose first clear the rating prompt may appear.

#include "game/data/QKModelBase.h"

namespace game {

class QKStageEvaluateInfo : public QKModelBase {
public:
    int StageId = 0;

protected:
    void ParseColumns(ColumnReader& reader) override { reader.Columns(StageId); }
};

}  // namespace game
