/*
 * Turns each text line or length-prefixed block of bytes into a TableRow by walking the schema's
 * columns in order. Both readers stop at the first problem and return the rows read so far with an
 * error that names the place, so callers must test Ok before using the rows.
 */
#include "contentpack/RowFormReader.h"

#include "contentpack/BinaryReader.h"
#include "contentpack/CellParser.h"
#include "contentpack/SourceTable.h"

namespace contentpack {

RowFormReader::Result RowFormReader::ReadText(const TableSchema& schema, std::string_view text) {
    Result result;
    int lineNo = 0;
    size_t start = 0;
    // A final newline adds no row, because start then equals the size. An empty line in between is
    // not skipped and goes on to the cell count.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before '#' lines are skipped, so the number in a message matches the file.
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && line.front() == '#') continue;
        const auto cells = SplitTabs(line);
        const std::string where = "line " + std::to_string(lineNo) + ": ";
        // Three cells precede the columns, with the id in cell 1, so a schema of two columns needs
        // at least five cells.
        if (cells.size() < schema.Columns().size() + 3) {
            result.error = where + "missing cell";
            return result;
        }
        TableRow row;
        const auto id = CellParser::ParseInt(CellParser::TrimQuotes(cells[1]));
        if (!id) {
            result.error = where + "bad id";
            return result;
        }
        row.id = *id;
        for (size_t i = 0; i < schema.Columns().size(); ++i) {
            auto cell = CellParser::Parse(cells[i + 3], schema.Columns()[i].type);
            if (!cell.value) {
                result.error = where + cell.error;
                return result;
            }
            row.values.push_back(std::move(*cell.value));
        }
        result.rows.push_back(std::move(row));
    }
    return result;
}

namespace {

std::optional<CellValue> ReadValue(BinaryReader& reader, ColumnType type) {
    switch (type) {
        case ColumnType::Int:
            if (auto v = reader.Read7BitInt()) return CellValue(*v);
            return std::nullopt;
        case ColumnType::String:
            if (auto v = reader.ReadString()) return CellValue(*v);
            return std::nullopt;
        case ColumnType::Float:
            if (auto v = reader.ReadFloat()) return CellValue(*v);
            return std::nullopt;
        case ColumnType::Bool:
            if (auto v = reader.ReadBool()) return CellValue(*v);
            return std::nullopt;
        // Arrays are stored as a string and converted by CellParser. Text that does not convert is
        // no failure of the reader, so ReadBytes reports "bad value".
        case ColumnType::IntArray: {
            const auto text = reader.ReadString();
            if (!text) return std::nullopt;
            if (auto v = CellParser::ParseIntArray(*text)) return CellValue(*v);
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace

RowFormReader::Result RowFormReader::ReadBytes(const TableSchema& schema, std::string_view bytes) {
    Result result;
    BinaryReader file(bytes);
    while (!file.AtEnd()) {
        const std::string where = "row " + std::to_string(result.rows.size() + 1) + ": ";
        const auto length = file.Read7BitInt();
        // A negative length is refused before the cast, which would turn it into a huge size.
        const auto body =
            length && *length >= 0 ? file.ReadRaw(static_cast<size_t>(*length)) : std::nullopt;
        if (!body) {
            result.error = where + (file.Error().empty() ? "bad row length" : file.Error());
            return result;
        }
        // A second reader limited to this row's bytes keeps a bad column from running on into the
        // next row.
        BinaryReader reader(*body);
        TableRow row;
        const auto id = reader.Read7BitInt();
        if (!id) {
            result.error = where + reader.Error();
            return result;
        }
        row.id = *id;
        for (const auto& column : schema.Columns()) {
            auto value = ReadValue(reader, column.type);
            if (!value) {
                result.error = where + column.name + ": " +
                               (reader.Error().empty() ? "bad value" : reader.Error());
                return result;
            }
            row.values.push_back(std::move(*value));
        }
        // Leftover bytes show that the row holds more than the schema describes, such as an
        // additional column.
        if (!reader.AtEnd()) {
            result.error = where + "bytes left after the last column";
            return result;
        }
        result.rows.push_back(std::move(row));
    }
    return result;
}

}  // namespace contentpack
