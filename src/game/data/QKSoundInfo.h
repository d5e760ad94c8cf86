#pragma once
// A sound: asset, volume within its group, type (1 music, 2 effect), priority, loop.

#include <string>

#include "game/data/QKModelBase.h"

namespace game {

class QKSoundInfo : public QKModelBase {
public:
    std::string AssetName;
    float Volume = 0.0f;
    int Type = 0;
    int Priority = 0;
    bool Loop = false;

protected:
    void ParseColumns(ColumnReader& reader) override { reader.Columns(AssetName, Volume, Type, Priority, Loop); }
};

}  // namespace game
