#pragma once
// Converts one text cell the way the game's text row reader does, with the stricter rules a
// source should follow. Failures come back as a reason for the author, never as a throw.

#include <optional>
#include <string>
#include <string_view>

#include "contentpack/CellValue.h"
#include "contentpack/TableSchema.h"

namespace contentpack {

class CellParser {
public:
    struct Result {
        std::optional<CellValue> value;
        std::string error;  // set when value is empty
    };

    static Result Parse(std::string_view cell, ColumnType type);

    static std::optional<std::int32_t> ParseInt(std::string_view text);
    // Invariant culture: '.' is the decimal point; no exponent and no group separators
    // (a "1,5" would silently read as 15 on the game's side, so sources may not use ','.)
    static std::optional<float> ParseFloat(std::string_view text);
    static std::optional<bool> ParseBool(std::string_view text);
    // Pieces split on ',' and '|'; each an int, optionally followed by ".0…".
    static std::optional<std::vector<std::int32_t>> ParseIntArray(std::string_view text);

    // Strips leading and trailing '"' (the only trim character of the text form).
    static std::string_view TrimQuotes(std::string_view cell);
    static std::string_view TrimSpace(std::string_view text);
};

}  // namespace contentpack
