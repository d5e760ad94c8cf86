/*
 * Links table names to row classes and starts the loading of a table. RegisterRowClasses fills the
 * registry that LoadDataTable consults, so a row class has to be registered before a table of that
 * class is requested. LoadDataTable then splits the name, creates the table and hands it to the
 * component to be read.
 */
#include "game/data/DataTableExtension.h"

#include "engine/Log.h"
#include "framework/DataRowRegistry.h"
#include "framework/DataTableComponent.h"
#include "game/data/QKBPuzzleCombiInfo.h"
#include "game/data/QKBPuzzleInfo.h"
#include "game/data/QKBPuzzleRefreshInfo.h"
#include "game/data/QKEntityInfo.h"
#include "game/data/QKGuideInfo.h"
#include "game/data/QKItemInfo.h"
#include "game/data/QKParamInfo.h"
#include "game/data/QKPuzzleCombiInfo.h"
#include "game/data/QKPuzzleInfo.h"
#include "game/data/QKPuzzleRefreshInfo.h"
#include "game/data/QKSceneInfo.h"
#include "game/data/QKScoreRewardInfo.h"
#include "game/data/QKSoundInfo.h"
#include "game/data/QKStageEvaluateInfo.h"
#include "game/data/QKStageInfo.h"
#include "game/data/QKStatisticsInfo.h"
#include "game/data/QKThemeInfo.h"
#include "game/data/QKUIFormInfo.h"

namespace game {

// The strings must match what LoadDataTable builds from a table name: DataRowClassPrefixName plus
// the part before '_'. A new row class needs a line here, or its tables are turned away with a
// warning.
void DataTableExtension::RegisterRowClasses() {
    using framework::DataRowRegistry;
    DataRowRegistry::Register<QKEntityInfo>("QK.Main.QKEntityInfo");
    DataRowRegistry::Register<QKParamInfo>("QK.Main.QKParamInfo");
    DataRowRegistry::Register<QKSceneInfo>("QK.Main.QKSceneInfo");
    DataRowRegistry::Register<QKSoundInfo>("QK.Main.QKSoundInfo");
    DataRowRegistry::Register<QKStageEvaluateInfo>("QK.Main.QKStageEvaluateInfo");
    DataRowRegistry::Register<QKStageInfo>("QK.Main.QKStageInfo");
    DataRowRegistry::Register<QKStatisticsInfo>("QK.Main.QKStatisticsInfo");
    DataRowRegistry::Register<QKThemeInfo>("QK.Main.QKThemeInfo");
    DataRowRegistry::Register<QKUIFormInfo>("QK.Main.QKUIFormInfo");
    DataRowRegistry::Register<QKGuideInfo>("QK.Main.QKGuideInfo");
    DataRowRegistry::Register<QKItemInfo>("QK.Main.QKItemInfo");
    DataRowRegistry::Register<QKScoreRewardInfo>("QK.Main.QKScoreRewardInfo");
    DataRowRegistry::Register<QKPuzzleInfo>("QK.Main.QKPuzzleInfo");
    DataRowRegistry::Register<QKBPuzzleInfo>("QK.Main.QKBPuzzleInfo");
    DataRowRegistry::Register<QKPuzzleCombiInfo>("QK.Main.QKPuzzleCombiInfo");
    DataRowRegistry::Register<QKBPuzzleCombiInfo>("QK.Main.QKBPuzzleCombiInfo");
    DataRowRegistry::Register<QKPuzzleRefreshInfo>("QK.Main.QKPuzzleRefreshInfo");
    DataRowRegistry::Register<QKBPuzzleRefreshInfo>("QK.Main.QKBPuzzleRefreshInfo");
}

void DataTableExtension::LoadDataTable(framework::DataTableComponent& dataTableComponent,
                                       std::string_view dataTableName, const std::string& dataTableAssetName,
                                       std::any userData) {
    // The early returns below only log: no table is created and userData is dropped.
    if (dataTableName.empty()) {
        engine::Log::Warning("Data table name is invalid.");
        return;
    }
    // One '_' at most may appear: "A_B" passes, while "A_B_C" is refused because a second one is
    // found after the first.
    const auto first = dataTableName.find('_');
    if (first != std::string_view::npos && dataTableName.find('_', first + 1) != std::string_view::npos) {
        engine::Log::Warning("Data table name is invalid.");
        return;
    }
    // Without a '_' first is npos and substr takes the whole name. "StageInfo_Hard" gives the
    // class "QK.Main.QKStageInfo" and the sub-name "Hard"; "StageInfo" gives the same class and an
    // empty sub-name.
    const std::string rowClassName =
        std::string(DataRowClassPrefixName) + std::string(dataTableName.substr(0, first));
    if (!framework::DataRowRegistry::Has(rowClassName)) {
        engine::Log::Warning("Can not get data row type with class name '" + rowClassName + "'.");
        return;
    }
    const std::string_view subName =
        first == std::string_view::npos ? std::string_view{} : dataTableName.substr(first + 1);
    // The table exists before its rows do; ReadData fills it from the asset.
    framework::DataTableBase* table = dataTableComponent.CreateDataTable(rowClassName, subName);
    if (table == nullptr) return;
    dataTableComponent.ReadData(table, dataTableAssetName, 100, std::move(userData));
}

}  // namespace game
