#pragma once
// A shop item (defined, not loaded).

#include <string>

#include "game/data/QKModelBase.h"

namespace game {

class QKItemInfo : public QKModelBase {
public:
    int Price = 0;
    int UnlockScore = 0;
    std::string Description;
    std::string IconAsset;
    std::string Name;

protected:
    void ParseColumns(ColumnReader& reader) override { reader.Columns(Price, UnlockScore, Description, IconAsset, Name); }
};

}  // namespace game
