#pragma once
// Reads one table text through row classes of every column kind (ints, floats, strings,
// bools, int arrays), as the table targets of both row forms do.

#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "framework/DataTable.h"
#include "game/data/QKParamInfo.h"
#include "game/data/QKSceneInfo.h"
#include "game/data/QKSoundInfo.h"
#include "game/data/QKStageInfo.h"
#include "game/data/QKThemeInfo.h"
#include "game/data/QKUIFormInfo.h"

namespace fuzz {

template <typename Row>
void ParseAs(std::string_view data, bool binary) {
    framework::DataTable<Row> table("Fuzz", "");
    std::string error;
    const bool ok = table.ParseData(data, binary, {}, &error);
    Require(ok || !error.empty(), "a refused table names a reason");
    Require(ok || table.Count() == 0, "a refused table keeps no row");
}

inline void ParseAsEveryRowType(std::string_view data, bool binary) {
    ParseAs<game::QKSoundInfo>(data, binary);
    ParseAs<game::QKStageInfo>(data, binary);
    ParseAs<game::QKSceneInfo>(data, binary);
    ParseAs<game::QKUIFormInfo>(data, binary);
    ParseAs<game::QKParamInfo>(data, binary);
    ParseAs<game::QKThemeInfo>(data, binary);
}

}  // namespace fuzz
