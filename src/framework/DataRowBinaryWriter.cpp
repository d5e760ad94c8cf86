/*
 * Builds a row by appending each value to a growing byte buffer, in the layout the binary reader
 * expects. A finished row is then copied behind its length into a table. Clearing the buffer lets
 * one writer build the next row.
 */
#include "framework/DataRowBinaryWriter.h"

#include <bit>

namespace framework {

void DataRowBinaryWriter::Write7BitEncodedInt(std::int32_t value) {
    auto bits = static_cast<std::uint32_t>(value);  // negatives take five bytes
    while (bits >= 0x80) {
        // The high bit says more bytes follow; the cast keeps the low eight bits. 300 is written
        // as AC 02.
        m_Bytes.push_back(static_cast<std::uint8_t>(bits | 0x80));
        bits >>= 7;
    }
    m_Bytes.push_back(static_cast<std::uint8_t>(bits));
}

void DataRowBinaryWriter::WriteString(std::string_view text) {
    Write7BitEncodedInt(static_cast<std::int32_t>(text.size()));
    m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
}

void DataRowBinaryWriter::WriteFloat(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    // Shifting rather than copying memory fixes little-endian order on any host.
    for (int i = 0; i < 4; ++i) m_Bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void DataRowBinaryWriter::WriteBool(bool value) {
    m_Bytes.push_back(value ? 1 : 0);
}

void DataRowBinaryWriter::WriteByte(std::uint8_t value) {
    m_Bytes.push_back(value);
}

void DataRowBinaryWriter::WriteInt64(std::int64_t value) {
    const auto bits = static_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i) m_Bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void DataRowBinaryWriter::AppendFramedRow(std::vector<std::uint8_t>& table,
                                          std::span<const std::uint8_t> row) {
    // A temporary writer encodes the length; an empty row adds a single zero byte.
    DataRowBinaryWriter prefix;
    prefix.Write7BitEncodedInt(static_cast<std::int32_t>(row.size()));
    table.insert(table.end(), prefix.Bytes().begin(), prefix.Bytes().end());
    table.insert(table.end(), row.begin(), row.end());
}

}  // namespace framework
