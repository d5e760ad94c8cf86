/*
 * Loads the table sources of a folder into a map by table name, checks the values and the
 * references between tables, and writes both row forms. Load comes first, then CheckReferences,
 * which runs a Checker over the finished set, then Write. All of them report to the caller's
 * Diagnostics rather than stopping at the first problem. Write does not look at earlier errors, so
 * the caller has to check for them before calling it, or tables that lost rejected rows would be
 * written short.
 */
#include "contentpack/TableSet.h"

#include <algorithm>

#include "contentpack/CellParser.h"
#include "contentpack/FileUtil.h"

namespace contentpack {

TableSet TableSet::Load(const std::filesystem::path& folder, Diagnostics& diagnostics) {
    TableSet set;
    // With an error code is_directory does not throw, so a folder that cannot be examined is
    // reported like one that is absent.
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        diagnostics.Error(folder.string(), "table source folder not found");
        return set;
    }
    for (const auto& path : ListFiles(folder, ".tsv")) {
        // Load gives no table for an unknown name or an unreadable file. One with bad rows is
        // still added, so it does not also count as missing below.
        if (auto table = SourceTable::Load(path.string(), diagnostics)) {
            // The key is read from the schema, which lives outside the table, so moving the table
            // does not disturb it.
            set.m_Tables.emplace(table->Schema().Name(), std::move(*table));
        }
    }
    for (const auto& schema : TableSchema::StartupTables()) {
        if (set.Find(schema.Name()) == nullptr) {
            diagnostics.Error((folder / (schema.Name() + ".tsv")).string(),
                              "missing: the game loads table " + schema.Name() + " at start");
        }
    }
    return set;
}

const SourceTable* TableSet::Find(const std::string& name) const {
    const auto it = m_Tables.find(name);
    return it == m_Tables.end() ? nullptr : &it->second;
}

namespace {

// Column counts from 0 after Id and remark. T must be the type the schema gives that column, or
// std::get throws; the index itself is not checked and relies on ParseRow storing complete rows
// only.
template <typename T>
const T& Get(const SourceTable::Row& row, size_t column) {
    return std::get<T>(row.row.values[column]);
}

// Each check returns quietly when its table is absent, because every table read here is a start-up
// table and Load has already reported it. The references are held only while CheckReferences runs.
class Checker {
public:
    Checker(const TableSet& set, Diagnostics& diagnostics) : m_Set(set), m_Diag(diagnostics) {}

    void Fail(const SourceTable& table, const SourceTable::Row& row, size_t column,
              const std::string& message) {
        // Column 0 is the fourth spreadsheet column, after the marker, Id and remark.
        m_Diag.Error(table.FileName(), row.line, static_cast<int>(column + 4), message);
    }

    // The number of stages is the text in the first ParamInfo row, whatever its Id. 0 means it is
    // not known, because the table is absent or empty or the text is no integer.
    int StageCount() {
        const auto* params = m_Set.Find("ParamInfo");
        if (params == nullptr || params->Rows().empty()) return 0;
        return CellParser::ParseInt(Get<std::string>(params->Rows()[0], 0)).value_or(0);
    }

    void Params() {
        const auto* table = m_Set.Find("ParamInfo");
        if (table == nullptr) return;
        const auto& rows = table->Rows();
        // Rows are read by position and not by Id, so this test must come before the indexing
        // below. Positions count accepted rows: one that ParseRow rejected moves up those after it
        // and can cause further messages here.
        if (rows.size() < 6) {
            m_Diag.Error(table->FileName(),
                         "needs six rows (read by position), has " + std::to_string(rows.size()));
            return;
        }
        const auto positiveInt = [&](size_t index, const char* what) {
            const auto v = CellParser::ParseInt(Get<std::string>(rows[index], 0));
            if (!v || *v < 1) Fail(*table, rows[index], 0, std::string(what) + " must be >= 1");
        };
        const auto positiveFloat = [&](size_t index, const char* what) {
            const auto v = CellParser::ParseFloat(Get<std::string>(rows[index], 0));
            if (!v || *v <= 0) Fail(*table, rows[index], 0, std::string(what) + " must be > 0");
        };
        positiveInt(0, "row 1 (number of stages)");
        positiveInt(1, "row 2 (minimum difference button size)");
        positiveFloat(3, "row 4 (move factor)");
        positiveFloat(4, "row 5 (scale factor)");
        positiveInt(5, "row 6 (number of daily pictures)");
        const std::string& month = Get<std::string>(rows[2], 0);
        const size_t bar = month.find('|');
        // For "2023|9" bar is 4, which gives "2023" and "9". Without a bar the whole text is tried
        // as the year and the month becomes 0, and a part that does not parse also becomes 0, so
        // both cases fail the range test.
        const int year = CellParser::ParseInt(month.substr(0, bar)).value_or(0);
        const int mon =
            bar == std::string::npos ? 0 : CellParser::ParseInt(month.substr(bar + 1)).value_or(0);
        if (year < 2000 || mon < 1 || mon > 12) {
            Fail(*table, rows[2], 0, "row 3 must be year|month, e.g. 2023|9");
        }
    }

    void Stages() {
        const auto* table = m_Set.Find("StageInfo");
        if (table == nullptr) return;
        std::set<std::string> seen;
        for (const auto& row : table->Rows()) {
            const auto& stageId = Get<std::string>(row, 0);
            if (!seen.insert(stageId).second)
                Fail(*table, row, 0, "StageId '" + stageId + "' twice");
            const int diffs = Get<std::int32_t>(row, 1);
            if (diffs < 1 || diffs > 20) Fail(*table, row, 1, "DiffTargetNum must be 1..20");
        }
        const int count = StageCount();
        for (int stage = 1; stage <= count; ++stage) {
            // StageId is a string column, so the match is by text: "01" does not stand for stage
            // 1.
            if (!seen.contains(std::to_string(stage))) {
                m_Diag.Error(table->FileName(), "no row for stage " + std::to_string(stage) +
                                                    " of " + std::to_string(count));
                // Only the first missing stage is reported, so a count that is far too high does
                // not flood the list. Rows for stages beyond the count are not an error.
                return;
            }
        }
    }

    void Evaluations() {
        const auto* table = m_Set.Find("StageEvaluateInfo");
        const int count = StageCount();
        // Without a stage count every row would fail, and the cause is already reported by Load or
        // Params.
        if (table == nullptr || count == 0) return;
        for (const auto& row : table->Rows()) {
            const int stage = Get<std::int32_t>(row, 0);
            if (stage < 1 || stage > count) {
                Fail(*table, row, 0,
                     "stage " + std::to_string(stage) + " is not 1.." + std::to_string(count));
            }
        }
    }

    void Themes() {
        const auto* table = m_Set.Find("ThemeInfo");
        if (table == nullptr) return;
        const auto& rows = table->Rows();
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto& row = rows[i];
            // Theme ids double as indexes into the row list.
            if (row.row.id != static_cast<int>(i)) {
                m_Diag.Error(
                    table->FileName(), row.line, 2,
                    "theme ids must run 0, 1, 2 ... in table order; expected " + std::to_string(i));
            }
            const auto& colour = Get<std::string>(row, 2);
            // Takes "FF00aa" but not "#FF00AA", which has seven characters.
            const bool hex =
                colour.size() == 6 &&
                colour.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
            if (!hex) Fail(*table, row, 2, "BGColor must be six hex digits without '#'");
            const int unlock = Get<std::int32_t>(row, 3);
            if (unlock != 0 && unlock != 1) Fail(*table, row, 3, "UnlockType must be 0 or 1");
            const auto styles = CellParser::ParseIntArray(Get<std::string>(row, 4));
            // The null test has to come first, as the others read the parsed list. A cell
            // containing '|' is refused whatever ParseIntArray makes of it.
            const bool stylesOk = styles &&
                                  std::all_of(styles->begin(), styles->end(),
                                              [](int s) { return s >= 0 && s <= 5; }) &&
                                  Get<std::string>(row, 4).find('|') == std::string::npos;
            if (!stylesOk) Fail(*table, row, 4, "Styles must be style numbers 0..5 split by ','");
            const int tag = Get<std::int32_t>(row, 5);
            if (tag < 0 || tag > 2) Fail(*table, row, 5, "Tag must be 0, 1 or 2");
            const int pictures = Get<std::int32_t>(row, 6);
            if (pictures < 1 || pictures > 99) Fail(*table, row, 6, "ImgsNum must be 1..99");
        }
    }

    void Sounds(const std::set<std::string>& assets) {
        const auto* table = m_Set.Find("SoundInfo");
        if (table == nullptr) return;
        for (const auto& row : table->Rows()) {
            const auto& asset = Get<std::string>(row, 0);
            if (asset.empty()) Fail(*table, row, 0, "AssetName is empty");
            // An empty set means the built sounds are not known, as when main passes {}; without
            // this test every row would fail.
            if (!assets.empty() && !assets.contains(asset)) {
                Fail(*table, row, 0, "no sound asset '" + asset + ".ogg' was built");
            }
            const float volume = Get<float>(row, 1);
            if (volume < 0 || volume > 1) Fail(*table, row, 1, "Volume must be 0..1");
            const int type = Get<std::int32_t>(row, 2);
            if (type != 1 && type != 2)
                Fail(*table, row, 2, "Type must be 1 (music) or 2 (effect)");
        }
    }

    void Scenes() {
        const auto* table = m_Set.Find("SceneInfo");
        const auto* sounds = m_Set.Find("SoundInfo");
        if (table == nullptr || sounds == nullptr) return;
        for (const auto& row : table->Rows()) {
            const int music = Get<std::int32_t>(row, 1);
            // 0 stands for a scene without music and needs no SoundInfo row.
            if (music == 0) continue;
            const auto* sound = sounds->FindRow(music);
            // Column 2 of SoundInfo is Type, where 1 is music, so an existing effect row is
            // refused too. The null test must come before the row is read.
            if (sound == nullptr || Get<std::int32_t>(*sound, 2) != 1) {
                Fail(*table, row, 1,
                     "BackgroundMusicId " + std::to_string(music) +
                         " is not a music row of SoundInfo");
            }
        }
    }

    void Forms() {
        const auto* table = m_Set.Find("UIFormInfo");
        if (table == nullptr) return;
        std::set<std::string> assets;
        for (const auto& row : table->Rows()) {
            const auto& root = Get<std::string>(row, 0);
            const auto& module = Get<std::string>(row, 1);
            const auto& asset = Get<std::string>(row, 2);
            if (asset.empty()) Fail(*table, row, 2, "AssetName is empty");
            // A module needs a root, but both may be empty together.
            if (!module.empty() && root.empty()) Fail(*table, row, 0, "RootName is empty");
            if (Get<std::string>(row, 3).empty()) Fail(*table, row, 3, "UIGroupName is empty");
            // Root, module and asset together form the key, so the same AssetName may appear again
            // under another module.
            if (!assets.insert(root + "/" + module + "/" + asset).second) {
                Fail(*table, row, 2, "two forms share the template '" + asset + "'");
            }
        }
    }

    void Statistics() {
        const auto* table = m_Set.Find("StatisticsInfo");
        if (table == nullptr) return;
        std::set<std::string> names;
        for (const auto& row : table->Rows()) {
            const auto& name = Get<std::string>(row, 0);
            if (name.empty()) Fail(*table, row, 0, "EventName is empty");
            // Names are compared exactly, so two that differ only in case pass here. A second
            // empty name gets this error as well as the one above.
            if (!names.insert(name).second) Fail(*table, row, 0, "EventName '" + name + "' twice");
            const int setTimes = Get<std::int32_t>(row, 2);
            if (setTimes != 0 && setTimes != 1) Fail(*table, row, 2, "SetTimes must be 0 or 1");
        }
    }

private:
    const TableSet& m_Set;
    Diagnostics& m_Diag;
};

}  // namespace

void TableSet::CheckReferences(Diagnostics& diagnostics,
                               const std::set<std::string>& soundAssets) const {
    // The checks do not depend on one another; their order only sets the order of the messages.
    Checker checker(*this, diagnostics);
    checker.Params();
    checker.Stages();
    checker.Evaluations();
    checker.Themes();
    checker.Sounds(soundAssets);
    checker.Scenes();
    checker.Forms();
    checker.Statistics();
}

bool TableSet::Write(const std::filesystem::path& dataTablesFolder,
                     Diagnostics& diagnostics) const {
    bool ok = true;
    for (const auto& [name, table] : m_Tables) {
        // The &= always evaluates the call, so a failed file does not keep the remaining ones from
        // being written.
        ok &= WriteFileIfChanged(dataTablesFolder / "Txt" / (name + ".txt"), table.ToText(),
                                 diagnostics);
        ok &= WriteFileIfChanged(dataTablesFolder / "Bytes" / (name + ".bytes"), table.ToBytes(),
                                 diagnostics);
    }
    return ok;
}

}  // namespace contentpack
