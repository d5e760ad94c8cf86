#pragma once
// One data table: the rows of one row class (under an optional sub-name), in file order,
// indexed by their unique id. ParseData reads a whole text or binary table and keeps its
// rows only when every row parsed and no id repeats, so a failed read never leaves a
// partial table behind. DataTable<T> adds typed access.

#include <any>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "framework/DataRowBase.h"

namespace framework {

class DataTableBase {
public:
    DataTableBase(std::string rowTypeName, std::type_index rowType, std::string subName);
    virtual ~DataTableBase() = default;
    DataTableBase(const DataTableBase&) = delete;
    DataTableBase& operator=(const DataTableBase&) = delete;

    // "QK.Main.QKStageInfo", or "QK.Main.QKStageInfo.Sub" with a sub-name.
    const std::string& Name() const { return m_Name; }
    const std::string& RowTypeName() const { return m_RowTypeName; }
    const std::string& SubName() const { return m_SubName; }
    std::type_index RowType() const { return m_RowType; }

    std::size_t Count() const { return m_Rows.size(); }
    bool HasDataRow(int id) const { return m_Index.count(id) != 0; }
    const DataRowBase* GetDataRowBase(int id) const;
    const DataRowBase* GetDataRowBaseAt(std::size_t index) const;

    // Reads every row of a table asset and appends them. Text: one row per line, lines
    // starting with '#' and empty lines skipped, a UTF-8 byte-order mark ignored. Binary:
    // rows framed by their 7-bit encoded length. On failure nothing is added and `error`
    // names the line or byte offset and the reason.
    bool ParseData(std::string_view data, bool binary, const std::any& userData,
                   std::string* error);

    void RemoveAllDataRows();

    // Names the full table name of a row class and sub-name.
    static std::string FullName(std::string_view rowTypeName, std::string_view subName);

protected:
    virtual std::unique_ptr<DataRowBase> CreateRow() const = 0;

private:
    using Rows = std::vector<std::unique_ptr<DataRowBase>>;
    bool ParseText(std::string_view data, const std::any& userData, Rows& out,
                   std::string& error) const;
    bool ParseBinary(std::string_view data, const std::any& userData, Rows& out,
                     std::string& error) const;
    bool Commit(Rows& rows, std::string& error);

    std::string m_RowTypeName;
    std::type_index m_RowType;
    std::string m_SubName;
    std::string m_Name;
    Rows m_Rows;
    std::unordered_map<int, std::size_t> m_Index;
};

}  // namespace framework
