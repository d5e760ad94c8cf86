/*
 * Turns a tab-separated table source into typed rows and writes them back out as text or as
 * length-framed bytes. Load picks the schema by file name and hands the content to Parse, which
 * sends lines starting with '#' to CheckHeader and the other non-blank ones to ParseRow. Both
 * split with SplitTabs and expect schema column i in cell i + 3, after the marker, Id and remark.
 * Problems go to the caller's Diagnostics and parsing goes on, so callers must look there before
 * they use ToText or ToBytes.
 */
#include "contentpack/SourceTable.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "contentpack/BinaryWriter.h"
#include "contentpack/CellParser.h"

namespace contentpack {

// Keeps empty cells, so n tabs give n + 1 cells: "\t7\t\tx" gives "", "7", "" and "x", and an
// empty line gives one empty cell. Callers can therefore read cells[0] without a size check. The
// cells are views into the text behind line and must not outlive it.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> cells;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            cells.push_back(line.substr(start));
            return cells;
        }
        cells.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

std::string FormatCell(const CellValue& value) {
    struct Visitor {
        std::string operator()(std::int32_t v) const { return std::to_string(v); }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(float v) const {
            char buffer[64];
            // Fixed form without a precision gives the shortest digits that read back as the same
            // float, such as 0.1, and never an exponent. Even the longest float in this form stays
            // below 64 characters.
            const auto [end, ec] =
                std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
            return ec == std::errc() ? std::string(buffer, end) : "0";
        }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(const std::vector<std::int32_t>& v) const {
            std::string text;
            for (size_t i = 0; i < v.size(); ++i) {
                if (i > 0) text += ',';
                text += std::to_string(v[i]);
            }
            return text;
        }
    };
    return std::visit(Visitor{}, value);
}

namespace {

bool IsBlank(std::string_view line) {
    return CellParser::TrimSpace(line).empty();
}

// Column numbers in messages count cells from 1 as a spreadsheet does.
constexpr int kIdColumn = 2;
// Schema column i sits in cell i + 3 counted from 0, hence spreadsheet column 4 + i.
constexpr int kFirstValueColumn = 4;

}  // namespace

void SourceTable::CheckHeader(std::string_view line, int lineNo, Diagnostics& diagnostics) {
    const auto cells = SplitTabs(line);
    if (cells.size() < 2) return;
    const auto& columns = m_Schema->Columns();
    const std::string_view first = CellParser::TrimSpace(cells[1]);
    const bool isNames = first == "Id";
    // A type line has int under Id and a known type name in the first schema column; the size test
    // keeps cells[3] in range. A '#' line that is neither names nor types passes unchecked as free
    // text.
    const bool isTypes = first == "int" && cells.size() > 3 &&
                         ColumnTypeFromString(CellParser::TrimSpace(cells[3])).has_value();
    if (!isNames && !isTypes) return;
    // Set before the names are compared, so a names line with a wrong column yields its column
    // errors but not the missing-header error in Parse as well.
    if (isNames) m_SawNames = true;
    for (size_t i = 0; i < columns.size(); ++i) {
        const size_t cellIndex = i + 3;
        const std::string expected = isNames ? columns[i].name : ToString(columns[i].type);
        // In a header that is too short, each missing cell compares as empty and so gets its own
        // error.
        const std::string_view actual =
            cellIndex < cells.size() ? CellParser::TrimSpace(cells[cellIndex]) : "";
        if (actual != expected) {
            diagnostics.Error(m_FileName, lineNo, static_cast<int>(cellIndex + 1),
                              std::string(isNames ? "column" : "column type") + " " +
                                  std::to_string(i + 1) + " should be '" + expected + "' but is '" +
                                  std::string(actual) + "'");
        }
    }
    if (cells.size() > columns.size() + 3) {
        diagnostics.Error(m_FileName, lineNo, static_cast<int>(columns.size() + 4),
                          "header has more columns than table " + m_Schema->Name());
    }
}

void SourceTable::ParseRow(std::string_view line, int lineNo, Diagnostics& diagnostics) {
    const auto cells = SplitTabs(line);
    const auto& columns = m_Schema->Columns();
    const size_t wanted = columns.size() + 3;
    if (!CellParser::TrimQuotes(cells[0]).empty()) {
        diagnostics.Error(m_FileName, lineNo, 1, "the first cell of a row must be empty");
        return;
    }
    // Both count checks must return before the cells are read by index below. A table with two
    // columns wants 5 cells; a row with 4 is reported at column 5, the first one missing.
    if (cells.size() < wanted) {
        diagnostics.Error(m_FileName, lineNo, static_cast<int>(cells.size() + 1),
                          "row has " + std::to_string(cells.size()) + " cells, table " +
                              m_Schema->Name() + " needs " + std::to_string(wanted));
        return;
    }
    if (cells.size() > wanted) {
        diagnostics.Error(m_FileName, lineNo, static_cast<int>(wanted + 1),
                          "row has cells beyond the last column '" + columns.back().name + "'");
        return;
    }
    Row row;
    row.line = lineNo;
    row.remark = std::string(cells[2]);
    const auto id = CellParser::ParseInt(CellParser::TrimQuotes(cells[1]));
    // A bad cell only clears ok, so one pass reports every bad cell of the row.
    bool ok = true;
    if (!id) {
        diagnostics.Error(m_FileName, lineNo, kIdColumn,
                          "Id '" + std::string(cells[1]) + "' is not a 32-bit integer");
        ok = false;
    } else {
        row.row.id = *id;
    }
    for (size_t i = 0; i < columns.size(); ++i) {
        const auto result = CellParser::Parse(cells[i + 3], columns[i].type);
        if (!result.value) {
            diagnostics.Error(m_FileName, lineNo, static_cast<int>(kFirstValueColumn + i),
                              columns[i].name + ": " + result.error);
            ok = false;
            continue;
        }
        row.row.values.push_back(*result.value);
    }
    // Rows are stored complete or not at all: TableSet reads values by column index, and a skipped
    // cell would have shifted those after it.
    if (!ok) return;
    // Only accepted rows are searched, so the first valid row keeps the id and a rejected row does
    // not reserve one.
    if (FindRow(row.row.id) != nullptr) {
        diagnostics.Error(m_FileName, lineNo, kIdColumn,
                          "Id " + std::to_string(row.row.id) + " already used on line " +
                              std::to_string(FindRow(row.row.id)->line));
        return;
    }
    m_Rows.push_back(std::move(row));
}

SourceTable SourceTable::Parse(const TableSchema& schema, std::string_view text,
                               const std::string& fileName, Diagnostics& diagnostics) {
    // The table keeps the address of schema, which must therefore outlive it; schemas from
    // TableSchema::Find last for the whole run.
    SourceTable table(schema);
    table.m_FileName = fileName;
    int lineNo = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Steps past the newline. Text ending in '\n' gives no extra empty line, and without a
        // final newline start moves beyond the size and ends the loop.
        start = end + 1;
        ++lineNo;
        // Load opens the file in binary mode, so the '\r' of a CRLF ending is still here and would
        // otherwise stick to the last cell.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (IsBlank(line)) continue;
        // Blank lines were skipped above, so front() has a character to read.
        if (line.front() == '#') {
            table.m_HeaderLines.emplace_back(line);
            table.CheckHeader(line, lineNo, diagnostics);
            continue;
        }
        table.ParseRow(line, lineNo, diagnostics);
    }
    if (!table.m_SawNames) {
        diagnostics.Error(fileName, "no header line naming the columns ('#', 'Id', '', ...)");
    }
    if (table.m_Rows.empty()) diagnostics.Error(fileName, "table has no rows");
    return table;
}

std::optional<SourceTable> SourceTable::Load(const std::string& path, Diagnostics& diagnostics) {
    const std::string name = std::filesystem::path(path).stem().string();
    const TableSchema* schema = TableSchema::Find(name);
    if (schema == nullptr) {
        diagnostics.Error(path, "no row class for a table named '" + name + "'");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        diagnostics.Error(path, "cannot be read");
        return std::nullopt;
    }
    std::ostringstream content;
    content << in.rdbuf();
    // The temporary string lives until Parse returns, which is enough because the table copies
    // what it keeps into its own strings.
    return Parse(*schema, content.str(), path, diagnostics);
}

// Scans in file order. The pointer leads into m_Rows, so it does not survive adding a row or
// destroying the table.
const SourceTable::Row* SourceTable::FindRow(std::int32_t id) const {
    for (const auto& row : m_Rows) {
        if (row.row.id == id) return &row;
    }
    return nullptr;
}

// Header lines come first even if some stood between rows in the source, and lines end in '\n'
// alone. Id 7 with remark "note" and the values 1.5 and true becomes "\t7\tnote\t1.5\tTrue\n".
std::string SourceTable::ToText() const {
    std::string text;
    for (const auto& header : m_HeaderLines) text += header + "\n";
    for (const auto& row : m_Rows) {
        text += "\t" + std::to_string(row.row.id) + "\t" + row.remark;
        for (const auto& value : row.row.values) text += "\t" + FormatCell(value);
        text += "\n";
    }
    return text;
}

std::string SourceTable::ToBytes() const {
    BinaryWriter file;
    for (const auto& row : m_Rows) {
        // The row goes into its own writer first, since its length has to precede it in the file.
        BinaryWriter body;
        body.Write7BitInt(row.row.id);
        for (const auto& value : row.row.values) {
            // One of these tests matches per value. A new CellValue alternative needs its own line
            // here, or its value would be left out of the bytes without an error.
            if (const auto* i = std::get_if<std::int32_t>(&value)) body.Write7BitInt(*i);
            if (const auto* s = std::get_if<std::string>(&value)) body.WriteString(*s);
            if (const auto* f = std::get_if<float>(&value)) body.WriteFloat(*f);
            if (const auto* b = std::get_if<bool>(&value)) body.WriteBool(*b);
            if (const auto* a = std::get_if<std::vector<std::int32_t>>(&value)) {
                // Arrays are stored as their comma-separated text, the same as in the text form.
                body.WriteString(FormatCell(*a));
            }
        }
        file.Write7BitInt(static_cast<std::int32_t>(body.Bytes().size()));
        file.WriteRaw(body.Bytes());
    }
    return file.Bytes();
}

}  // namespace contentpack
