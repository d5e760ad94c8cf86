#pragma once
// Writes the C++ enumeration of the statistics events from the statistics table, so that
// game code names an event (StatisticsEvent::GameStart) and the table stays the one place
// its number lives. Each row becomes a member named after its reported name in PascalCase
// ("level_1_clear" -> Level1Clear), with the row id as its value and the remark beside it.

#include <string>

#include "contentpack/Diagnostics.h"
#include "contentpack/SourceTable.h"

namespace contentpack {

class StatisticsEnum {
public:
    // "home_create" -> "HomeCreate"; empty when the name gives no C++ identifier.
    static std::string MemberName(const std::string& eventName);
    // The header text; an event name that gives no identifier, or one given twice, is an
    // error in `diagnostics` naming the source line.
    static std::string Header(const SourceTable& table, Diagnostics& diagnostics);
};

}  // namespace contentpack
