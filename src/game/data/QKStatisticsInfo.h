#pragma once
// A statistics event: the reported name, its reporting limit, and whether the running count is attached.

#include <string>

#include "game/data/QKModelBase.h"

namespace game {

class QKStatisticsInfo : public QKModelBase {
public:
    std::string EventName;
    int Max = 0;
    int SetTimes = 0;

protected:
    void ParseColumns(ColumnReader& reader) override { reader.Columns(EventName, Max, SetTimes); }
};

}  // namespace game
