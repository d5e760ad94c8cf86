#pragma once
// The row layout of every data table the game reads: column names and cell types in file
// order after Id. The builder validates sources against it and both row forms follow it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace contentpack {

enum class ColumnType { Int, String, Float, Bool, IntArray };

const char* ToString(ColumnType type);
std::optional<ColumnType> ColumnTypeFromString(std::string_view name);

struct Column {
    std::string name;
    ColumnType type;
};

// One table: its name (the row class is "QK" + name) and its columns after Id.
class TableSchema {
public:
    TableSchema(std::string name, std::vector<Column> columns);

    const std::string& Name() const { return m_Name; }
    const std::vector<Column>& Columns() const { return m_Columns; }

    // The tables the game loads at start, in load order.
    static const std::vector<TableSchema>& StartupTables();
    // Every known table, the start-up ones first; nullptr for an unknown name.
    static const TableSchema* Find(std::string_view name);

private:
    std::string m_Name;
    std::vector<Column> m_Columns;
};

}  // namespace contentpack
