#pragma once
// One converted cell of a data-table row, and a row as the game's readers see it.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace contentpack {

using CellValue = std::variant<std::int32_t, std::string, float, bool, std::vector<std::int32_t>>;

struct TableRow {
    std::int32_t id = 0;
    std::vector<CellValue> values;  // one per schema column, in column order

    bool operator==(const TableRow&) const = default;
};

}  // namespace contentpack
