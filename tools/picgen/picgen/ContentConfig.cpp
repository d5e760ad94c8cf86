/*
 * Loads the picture settings from three optional tables and answers the questions the plan asks of
 * them. Load starts from the built-in defaults and passes each table that could be read to its
 * reader, which overwrites only values that parse and are in range. Problems become warnings, so a
 * caller gets a usable configuration even with no tables at all. The difference counts for stages
 * and daily pictures share one map, keyed by text.
 */
#include "picgen/ContentConfig.h"

#include <charconv>
#include <cmath>
#include <filesystem>

#include "picgen/TsvTable.h"

namespace picgen {

namespace {

// Accepts a whole decimal integer with spaces around it, so " 12 " parses but "12x" does not. In
// the latter case *out has already become 12, so callers must not use it after a false return.
bool ParseInt(const std::string& text, int* out) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    while (first < last && *first == ' ') ++first;
    while (last > first && last[-1] == ' ') --last;
    if (first == last) return false;
    auto [ptr, ec] = std::from_chars(first, last, *out);
    return ec == std::errc() && ptr == last;
}

void ReadParams(const TsvTable& t, ContentConfig& c) {
    // Parameters are found by row position, counted from zero, so inserting a row shifts the later
    // ones. A row past the end reads as empty text, which fails to parse and leads to the warning.
    auto value = [&](size_t row) { return row < t.RowCount() ? t.Cell(row, "Value", 0) : ""; };
    int v = 0;
    if (ParseInt(value(0), &v) && v >= 1) {
        c.stageNum = v;
    } else {
        c.warnings.push_back("ParamInfo row 1 (stage count) missing or invalid; using " +
                             std::to_string(c.stageNum));
    }
    if (ParseInt(value(1), &v) && v >= 1) {
        c.differentBtnMinSize = v;
    } else {
        c.warnings.push_back("ParamInfo row 2 (minimum button size) missing or invalid; using " +
                             std::to_string(c.differentBtnMinSize));
    }
    std::string month = value(2);
    size_t bar = month.find('|');
    int y = 0, m = 0;
    // Both halves must be valid before either is stored, so a bad month cannot leave a new year
    // paired with the default month.
    if (bar != std::string::npos && ParseInt(month.substr(0, bar), &y) &&
        ParseInt(month.substr(bar + 1), &m) && m >= 1 && m <= 12 && y >= 1970) {
        c.dailyStartYear = y;
        c.dailyStartMonth = m;
    } else {
        c.warnings.push_back(
            "ParamInfo row 3 (daily first month) missing or invalid; using 2023|9");
    }
    if (ParseInt(value(5), &v) && v >= 1) {
        c.dailyNum = v;
    } else {
        c.warnings.push_back("ParamInfo row 6 (daily count) missing or invalid; using " +
                             std::to_string(c.dailyNum));
    }
}

void ReadStages(const TsvTable& t, ContentConfig& c) {
    for (size_t row = 0; row < t.RowCount(); ++row) {
        std::string id = t.Cell(row, "StageId", 0);
        int n = 0;
        if (id.empty() || !ParseInt(t.Cell(row, "DiffTargetNum", 1), &n)) {
            c.warnings.push_back("StageInfo row " + std::to_string(row + 1) +
                                 " is malformed; skipped");
            continue;
        }
        // The game uses the first row of a StageId.
        c.diffTargetNum.emplace(id, n);
    }
}

void ReadThemes(const TsvTable& t, ContentConfig& c) {
    for (size_t row = 0; row < t.RowCount(); ++row) {
        ContentConfig::Theme theme;
        theme.name = t.Cell(row, "Name", 0);
        if (!ParseInt(t.Cell(row, "ImgsNum", 6), &theme.imageCount) || theme.imageCount < 0) {
            c.warnings.push_back("ThemeInfo row " + std::to_string(row + 1) +
                                 " has no valid ImgsNum; the album gets no pictures");
            theme.imageCount = 0;
        }
        // A malformed row is still added, because a theme's index is its id in the plan; skipping
        // it would renumber the albums after it.
        c.themes.push_back(theme);
    }
}

}  // namespace

ContentConfig ContentConfig::Load(const std::string& tableDir) {
    ContentConfig c;
    std::string error;
    auto load = [&](const char* name) {
        std::string path = tableDir + "/" + name;
        if (!std::filesystem::exists(path)) {
            c.warnings.push_back(std::string(name) + " not found; using defaults");
            return std::optional<TsvTable>();
        }
        auto t = TsvTable::Load(path, &error);
        if (!t) c.warnings.push_back(error);
        return t;
    };
    if (auto t = load("ParamInfo.tsv")) ReadParams(*t, c);
    if (auto t = load("StageInfo.tsv")) ReadStages(*t, c);
    if (auto t = load("ThemeInfo.tsv")) ReadThemes(*t, c);
    return c;
}

int ContentConfig::StageDifferences(int stageId) const {
    // Keys are compared as text, so a row with id "7" serves stage 7 but "07" does not.
    auto it = diffTargetNum.find(std::to_string(stageId));
    if (it != diffTargetNum.end()) return it->second;
    if (stageId <= 8) return 5;
    if (stageId <= 16) return 6;
    return 7;
}

int ContentConfig::DailyDifferences(const std::string& atlasName) const {
    auto it = diffTargetNum.find(atlasName);
    return it != diffTargetNum.end() ? it->second : 10;
}

int ContentConfig::ThemeDifferences(int pictureIndex) {
    return pictureIndex <= 2 ? 6 : 8;
}

int ContentConfig::MinPatchSize() const {
    // The picture's 1000 units fill the 1080-unit design width of the play screen.
    return static_cast<int>(std::ceil(differentBtnMinSize * 1000.0 / 1080.0 - 1e-9));
}

}  // namespace picgen
