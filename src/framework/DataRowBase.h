#pragma once
// Base of every data-table row. A row class reads one text line or one framed byte range
// with the DataRowTextReader / DataRowBinaryReader helpers and keeps its id. Parsing may
// throw DataRowParseError or return false; either fails the whole table read.

#include <any>
#include <cstdint>
#include <span>
#include <string_view>

namespace framework {

class DataRowBase {
public:
    virtual ~DataRowBase() = default;

    virtual int Id() const = 0;
    // One line of a text table (no line break), not a comment line.
    virtual bool ParseDataRow(std::string_view dataRowString, const std::any& userData) = 0;
    // The bytes of one row of a binary table, without its length prefix.
    virtual bool ParseDataRow(std::span<const std::uint8_t> dataRowBytes,
                              const std::any& userData) = 0;
};

}  // namespace framework
