#pragma once
// A data-table source (TSV in the game's text row form) read and validated against its
// schema: header lines starting with '#', then rows of an empty marker cell, Id, a remark
// and the columns in schema order.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contentpack/CellValue.h"
#include "contentpack/Diagnostics.h"
#include "contentpack/TableSchema.h"

namespace contentpack {

class SourceTable {
public:
    struct Row {
        TableRow row;
        std::string remark;
        int line = 0;  // 1-based line in the source
    };

    // Parses `text` (the content of `fileName`) as table `schema`. Every problem goes to
    // `diagnostics`; a table with errors is still returned with the rows that converted.
    static SourceTable Parse(const TableSchema& schema, std::string_view text,
                             const std::string& fileName, Diagnostics& diagnostics);
    // Reads the file; the table name is the file's base name.
    static std::optional<SourceTable> Load(const std::string& path, Diagnostics& diagnostics);

    const TableSchema& Schema() const { return *m_Schema; }
    const std::vector<std::string>& HeaderLines() const { return m_HeaderLines; }
    const std::vector<Row>& Rows() const { return m_Rows; }
    const std::string& FileName() const { return m_FileName; }
    const Row* FindRow(std::int32_t id) const;

    // The text row form the game reads: the header lines, then one canonical line per row.
    std::string ToText() const;
    // The binary row form: each row framed by its 7-bit encoded length.
    std::string ToBytes() const;

private:
    explicit SourceTable(const TableSchema& schema) : m_Schema(&schema) {}
    void CheckHeader(std::string_view line, int lineNo, Diagnostics& diagnostics);
    void ParseRow(std::string_view line, int lineNo, Diagnostics& diagnostics);

    const TableSchema* m_Schema;
    std::string m_FileName;
    std::vector<std::string> m_HeaderLines;
    std::vector<Row> m_Rows;
    bool m_SawNames = false;
};

std::vector<std::string_view> SplitTabs(std::string_view line);
std::string FormatCell(const CellValue& value);

}  // namespace contentpack
