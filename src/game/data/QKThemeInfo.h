#pragma once
// A theme album: name, sort key, background colour, unlock type, styles, tag and picture count.

#include <string>

#include "game/data/QKModelBase.h"

namespace game {

class QKThemeInfo : public QKModelBase {
public:
    std::string Name;
    int Sort = 0;
    std::string BGColor;
    int UnlockType = 0;
    std::string Styles;
    int Tag = 0;
    int ImgsNum = 0;

protected:
    void ParseColumns(ColumnReader& reader) override { reader.Columns(Name, Sort, BGColor, UnlockType, Styles, Tag, ImgsNum); }
};

}  // namespace game
