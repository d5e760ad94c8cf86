/*
 * Reads tab-separated text into rows of strings and looks cells up by column name. Load reads the
 * whole file and passes it to Parse, which keeps header names apart from data rows. Cell then
 * turns a name into an index.
 */
#include "picgen/TsvTable.h"

#include <fstream>
#include <sstream>

namespace picgen {

namespace {
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> cells;
    size_t start = 0;
    while (true) {
        size_t tab = line.find('\t', start);
        // Empty cells are kept, so two tabs in a row still count and later cells stay aligned with
        // the header.
        cells.push_back(
            line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return cells;
}
}  // namespace

std::optional<TsvTable> TsvTable::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot open the file";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

TsvTable TsvTable::Parse(const std::string& text) {
    TsvTable table;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // The file is read in binary, so CRLF endings reach this point and the carriage return is
        // dropped here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::vector<std::string> cells = SplitTabs(line);
        if (line[0] == '#') {
            // Once columns are set, later header lines are skipped like other '#' lines.
            if (table.m_Columns.empty() && cells.size() > 1 && cells[1] == "Id")
                table.m_Columns = cells;
            continue;
        }
        table.m_Rows.push_back(std::move(cells));
    }
    return table;
}

// `row` must be below RowCount(). If the header repeats a name, the last one wins.
std::string TsvTable::Cell(size_t row, const std::string& column, int fallback) const {
    size_t index = 3 + static_cast<size_t>(fallback);
    for (size_t i = 0; i < m_Columns.size(); ++i) {
        if (m_Columns[i] == column) index = i;
    }
    const std::vector<std::string>& cells = m_Rows[row];
    return index < cells.size() ? cells[index] : std::string();
}

}  // namespace picgen
