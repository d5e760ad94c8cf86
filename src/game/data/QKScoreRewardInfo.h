#pragma once
// A score reward (defined, not loaded).

#include <string>

#include "game/data/QKModelBase.h"

namespace game {

class QKScoreRewardInfo : public QKModelBase {
public:
    int Score = 0;
    int LoopTime = 0;
    std::string Reward;

protected:
    void ParseColumns(ColumnReader& reader) override { reader.Columns(Score, LoopTime, Reward); }
};

}  // namespace game
