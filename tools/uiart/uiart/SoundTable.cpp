/*
 * Reads tab-separated text into sound rows, stopping at the first line that is neither blank, a
 * comment nor a complete row. Load only adds reading the file and putting its path in front of
 * Parse's message.
 */
#include "uiart/SoundTable.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace uiart {

namespace {

// Cleans the ends only: a quoted music_home followed by a carriage return becomes music_home,
// while spaces inside a cell stay.
std::string Trim(std::string cell) {
    while (!cell.empty() && (cell.back() == '\r' || cell.back() == '"' || cell.back() == ' '))
        cell.pop_back();
    size_t from = 0;
    while (from < cell.size() && (cell[from] == '"' || cell[from] == ' ')) ++from;
    return cell.substr(from);
}

// The whole cell has to be a number: 12 passes, while 12a, +5 and an empty cell fail.
bool ToInt(const std::string& text, int& out) {
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

}  // namespace

bool SoundTable::Parse(std::string_view text, std::vector<Row>& rows, std::string& error) {
    rows.clear();
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#' || line == "\r") continue;
        std::vector<std::string> cells;
        std::stringstream fields(line);
        // Columns are found by position, so empty cells between tabs are kept and counted.
        for (std::string cell; std::getline(fields, cell, '\t');) cells.push_back(Trim(cell));
        Row row;
        // Cell 0 marks comments, 1 is the id, 2 a remark; AssetName, Volume, Type follow.
        if (cells.size() < 6 || !ToInt(cells[1], row.id) || cells[3].empty() ||
            !ToInt(cells[5], row.type)) {
            error = "line " + std::to_string(lineNo) + ": not a sound row";
            return false;
        }
        row.assetName = cells[3];
        rows.push_back(row);
    }
    // Text that holds nothing but comments is an error, not an empty success.
    if (rows.empty()) {
        error = "no sound rows";
        return false;
    }
    return true;
}

bool SoundTable::Load(const std::filesystem::path& path, std::vector<Row>& rows,
                      std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path.string() + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    if (!Parse(text.str(), rows, error)) {
        error = path.string() + ": " + error;
        return false;
    }
    return true;
}

}  // namespace uiart
