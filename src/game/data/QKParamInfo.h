#pragma once
// One tunable game parameter; the table is read by position, not by id.

#include <string>

#include "game/data/QKModelBase.h"

namespace game {

class QKParamInfo : public QKModelBase {
public:
    std::string Value;

protected:
    void ParseColumns(ColumnReader& reader) override { reader.Columns(Value); }
};

}  // namespace game
