#pragma once
#include <optional>
#include <string>
#include <vector>

namespace picgen {

// A data-table source in the game's text row form: '#' header lines (the one starting with
// "#\tId" names the columns), then tab-separated rows whose cells are the comment marker,
// Id, a remark and the table's columns.
class TsvTable {
public:
    static std::optional<TsvTable> Load(const std::string& path, std::string* error);
    static TsvTable Parse(const std::string& text);

    size_t RowCount() const { return m_Rows.size(); }
    // The cell of column `column` (named in the header, or cell index 3 + `fallback` when
    // the header does not name it), or empty when the row is shorter.
    std::string Cell(size_t row, const std::string& column, int fallback) const;

private:
    std::vector<std::string> m_Columns;
    std::vector<std::vector<std::string>> m_Rows;
};

}  // namespace picgen
