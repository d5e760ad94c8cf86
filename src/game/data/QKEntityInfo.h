#pragma once
// An entity asset by id.

#include <string>

#include "game/data/QKModelBase.h"

namespace game {

class QKEntityInfo : public QKModelBase {
public:
    std::string AssetName;

protected:
    void ParseColumns(ColumnReader& reader) override { reader.Columns(AssetName); }
};

}  // namespace game
