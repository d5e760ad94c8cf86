#pragma once
// A guide step of the puzzle mode (defined, not loaded).

#include <string>

#include "game/data/QKModelBase.h"

namespace game {

class QKGuideInfo : public QKModelBase {
public:
    int PuzzleId = 0;
    int InsertIndex = 0;
    std::string Map;

protected:
    void ParseColumns(ColumnReader& reader) override { reader.Columns(PuzzleId, InsertIndex, Map); }
};

}  // namespace game
