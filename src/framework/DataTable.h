#pragma once
// Typed access to a data table whose rows are of class T: by id, by condition, by file
// position, or all rows in file order.

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "framework/DataTableBase.h"

namespace framework {

template <typename T>
class DataTable final : public DataTableBase {
public:
    DataTable(std::string rowTypeName, std::string subName)
        : DataTableBase(std::move(rowTypeName), typeid(T), std::move(subName)) {}

    const T* GetDataRow(int id) const { return static_cast<const T*>(GetDataRowBase(id)); }

    // The first row, in file order, that satisfies the condition.
    const T* GetDataRow(const std::function<bool(const T&)>& condition) const {
        for (std::size_t i = 0; i < Count(); ++i) {
            const T* row = GetDataRowAt(i);
            if (condition(*row)) return row;
        }
        return nullptr;
    }

    const T* GetDataRowAt(std::size_t index) const {
        return static_cast<const T*>(GetDataRowBaseAt(index));
    }

    std::vector<const T*> GetAllDataRows() const {
        std::vector<const T*> rows;
        rows.reserve(Count());
        for (std::size_t i = 0; i < Count(); ++i) rows.push_back(GetDataRowAt(i));
        return rows;
    }

    std::vector<const T*> GetDataRows(const std::function<bool(const T&)>& condition) const {
        std::vector<const T*> rows;
        for (std::size_t i = 0; i < Count(); ++i) {
            const T* row = GetDataRowAt(i);
            if (condition(*row)) rows.push_back(row);
        }
        return rows;
    }

protected:
    std::unique_ptr<DataRowBase> CreateRow() const override { return std::make_unique<T>(); }
};

}  // namespace framework
