/*
 * Holds the fixed list of table layouts and the mapping between column types and their names in
 * header lines. BuildAll creates the list once, on the first call of All, and both Find and
 * StartupTables draw on it. The order inside BuildAll matters, because StartupTables takes the
 * leading entries by count.
 */
#include "contentpack/TableSchema.h"

namespace contentpack {

// Must stay the inverse of ColumnTypeFromString: SourceTable recognises a type line with the one
// and compares its cells with the other.
const char* ToString(ColumnType type) {
    switch (type) {
        case ColumnType::Int:
            return "int";
        case ColumnType::String:
            return "string";
        case ColumnType::Float:
            return "float";
        case ColumnType::Bool:
            return "bool";
        case ColumnType::IntArray:
            return "int[]";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

std::optional<ColumnType> ColumnTypeFromString(std::string_view name) {
    if (name == "int") return ColumnType::Int;
    if (name == "string") return ColumnType::String;
    if (name == "float") return ColumnType::Float;
    if (name == "bool") return ColumnType::Bool;
    if (name == "int[]") return ColumnType::IntArray;
    return std::nullopt;
}

TableSchema::TableSchema(std::string name, std::vector<Column> columns)
    : m_Name(std::move(name)), m_Columns(std::move(columns)) {}

namespace {

using T = ColumnType;

// Makes six columns of one type, numbered from 1: "Unlock" gives Unlock1 to Unlock6.
std::vector<Column> Numbered(const std::string& family, ColumnType type) {
    std::vector<Column> columns;
    for (int i = 1; i <= 6; ++i) columns.push_back({family + std::to_string(i), type});
    return columns;
}

// Takes a by value, so the append works on a copy and the caller's list stays as it was.
std::vector<Column> Concat(std::vector<Column> a, const std::vector<Column>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The first nine entries, EntityInfo to UIFormInfo, are the start-up tables. A new start-up table
// belongs among them and needs the count in StartupTables raised; other tables go after them.
std::vector<TableSchema> BuildAll() {
    std::vector<TableSchema> all = {
        {"EntityInfo", {{"AssetName", T::String}}},
        {"ParamInfo", {{"Value", T::String}}},
        {"SceneInfo", {{"AssetName", T::String}, {"BackgroundMusicId", T::Int}}},
        {"SoundInfo",
         {{"AssetName", T::String},
          {"Volume", T::Float},
          {"Type", T::Int},
          {"Priority", T::Int},
          {"Loop", T::Bool}}},
        {"StageEvaluateInfo", {{"StageId", T::Int}}},
        {"StageInfo", {{"StageId", T::String}, {"DiffTargetNum", T::Int}}},
        {"StatisticsInfo", {{"EventName", T::String}, {"Max", T::Int}, {"SetTimes", T::Int}}},
        {"ThemeInfo",
         {{"Name", T::String},
          {"Sort", T::Int},
          {"BGColor", T::String},
          {"UnlockType", T::Int},
          {"Styles", T::String},
          {"Tag", T::Int},
          {"ImgsNum", T::Int}}},
        {"UIFormInfo",
         {{"RootName", T::String},
          {"ModuleName", T::String},
          {"AssetName", T::String},
          {"UIGroupName", T::String},
          {"AllowMultiInstance", T::Bool},
          {"PauseCoveredUIForm", T::Bool}}},
        // Tables with a row class but no table loaded today; kept so sources can be checked.
        {"GuideInfo", {{"PuzzleId", T::Int}, {"InsertIndex", T::Int}, {"Map", T::String}}},
        {"ItemInfo",
         {{"Price", T::Int},
          {"UnlockScore", T::Int},
          {"Description", T::String},
          {"IconAsset", T::String},
          {"Name", T::String}}},
        {"ScoreRewardInfo", {{"Score", T::Int}, {"LoopTime", T::Int}, {"Reward", T::String}}},
    };
    // Nine columns: three named ones, then Unlock1 to Unlock6. CheckHeader compares names exactly,
    // so sources must spell each one as it stands here.
    const auto puzzle = Concat({{"Conut", T::Int}, {"Pos", T::String}, {"RotateTo", T::Int}},
                               Numbered("Unlock", T::Int));
    // Thirteen columns: Total, Count1 to Count6, then Limit1 to Limit6.
    const auto combi =
        Concat(Concat({{"Total", T::Int}}, Numbered("Count", T::Int)), Numbered("Limit", T::Int));
    // Eight columns: the arrays Group1 to Group6, then Min and Max.
    const auto refresh = Concat(Numbered("Group", T::IntArray), {{"Min", T::Int}, {"Max", T::Int}});
    all.emplace_back("PuzzleInfo", puzzle);
    all.emplace_back("BPuzzleInfo", puzzle);
    all.emplace_back("PuzzleCombiInfo", combi);
    all.emplace_back("BPuzzleCombiInfo", combi);
    all.emplace_back("PuzzleRefreshInfo", refresh);
    all.emplace_back("BPuzzleRefreshInfo", refresh);
    return all;
}

const std::vector<TableSchema>& All() {
    // Built once and never changed afterwards, so the pointers Find returns into it stay valid
    // while the program runs.
    static const std::vector<TableSchema> all = BuildAll();
    return all;
}

}  // namespace

const std::vector<TableSchema>& TableSchema::StartupTables() {
    // This vector holds copies, so its elements have other addresses than the schemas Find
    // returns; match them by name, as TableSet::Load does.
    static const std::vector<TableSchema> startup(All().begin(), All().begin() + 9);
    return startup;
}

// The match is exact and case-sensitive, and SourceTable::Load passes the file's base name, so a
// source file must be named just like its table.
const TableSchema* TableSchema::Find(std::string_view name) {
    for (const auto& schema : All()) {
        if (schema.Name() == name) return &schema;
    }
    return nullptr;
}

}  // namespace contentpack
