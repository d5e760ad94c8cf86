#pragma once
// The purchases the store says the player owns (list kinds 1 and 2 are handled).

#include <optional>
#include <string_view>
#include <vector>

#include "game/data/QKModelBase.h"
#include "game/platform/QKPayData.h"

namespace game {

class QKPayList : public QKModelBase {
public:
    std::vector<QKPayData> mValue;
    int mType = 0;

    // The list in a message; entries that are not purchase records are logged and
    // skipped. Nothing when the text is no JSON object or mValue is not a list.
    static std::optional<QKPayList> FromJson(std::string_view text);

protected:
    void ParseColumns(ColumnReader&) override {}
};

}  // namespace game
