#pragma once
// Writes binary table rows in the form DataRowBinaryReader reads, and frames finished rows
// into a table (each row prefixed by its length as a 7-bit encoded int). Used by the
// content tools that build ".bytes" tables and by tests.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace framework {

class DataRowBinaryWriter {
public:
    void Write7BitEncodedInt(std::int32_t value);
    void WriteString(std::string_view text);
    void WriteFloat(float value);
    void WriteBool(bool value);
    void WriteByte(std::uint8_t value);
    void WriteInt64(std::int64_t value);

    const std::vector<std::uint8_t>& Bytes() const { return m_Bytes; }
    void Clear() { m_Bytes.clear(); }

    // Appends `row` to `table` with its length prefix.
    static void AppendFramedRow(std::vector<std::uint8_t>& table,
                                std::span<const std::uint8_t> row);

private:
    std::vector<std::uint8_t> m_Bytes;
};

}  // namespace framework
