#pragma once
// A scene asset and its background music.

#include <string>

#include "game/data/QKModelBase.h"

namespace game {

class QKSceneInfo : public QKModelBase {
public:
    std::string AssetName;
    int BackgroundMusicId = 0;

protected:
    void ParseColumns(ColumnReader& reader) override { reader.Columns(AssetName, BackgroundMusicId); }
};

}  // namespace game
