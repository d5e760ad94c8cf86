#pragma once
// Reads the generated text and binary row forms back into rows, following the game's
// readers step by step, so tests can prove that both forms carry the same table.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contentpack/CellValue.h"
#include "contentpack/TableSchema.h"

namespace contentpack {

class RowFormReader {
public:
    struct Result {
        std::vector<TableRow> rows;
        std::string error;  // empty on success
        bool Ok() const { return error.empty(); }
    };

    // Skips lines starting with '#'; cell 0 and the remark cell are not read; extra cells
    // are ignored; a missing or unconvertible cell fails the read.
    static Result ReadText(const TableSchema& schema, std::string_view text);
    static Result ReadBytes(const TableSchema& schema, std::string_view bytes);
};

}  // namespace contentpack
