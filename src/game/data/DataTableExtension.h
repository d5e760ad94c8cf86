#pragma once
// Loading a data table by its name: the row class is "QK.Main.QK" + the part of the name
// before '_', the optional part after it is the table's sub-name.

#include <any>
#include <array>
#include <string>
#include <string_view>

namespace framework {
class DataTableComponent;
}

namespace game {

class DataTableExtension {
public:
    static constexpr const char* DataRowClassPrefixName = "QK.Main.QK";

    // Registers every row class of the game under its full name; safe to call again.
    static void RegisterRowClasses();

    // Logs and returns without creating a table for an empty name, a name with two '_'
    // or an unknown row class.
    static void LoadDataTable(framework::DataTableComponent& dataTableComponent,
                              std::string_view dataTableName, const std::string& dataTableAssetName,
                              std::any userData);
};

// The tables loaded at start, in load order.
struct QKDataTableNameList {
    static constexpr std::array<const char*, 9> DataTableNames = {
        "EntityInfo", "ParamInfo", "SceneInfo", "SoundInfo", "StageEvaluateInfo",
        "StageInfo", "StatisticsInfo", "ThemeInfo", "UIFormInfo"};
};

}  // namespace game
