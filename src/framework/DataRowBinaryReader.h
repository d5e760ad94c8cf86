#pragma once
// Reads the values of one binary table row in order: 7-bit encoded ints, length-prefixed
// UTF-8 strings, little-endian floats, one-byte bools. Reading past the end, a malformed
// 7-bit int, a string length beyond the row or a float that is NaN or infinite throws
// DataRowParseError; nothing is allocated for a length the row does not hold.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

class DataRowBinaryReader {
public:
    explicit DataRowBinaryReader(std::span<const std::uint8_t> bytes) : m_Bytes(bytes) {}

    // Low 7 bits per byte, least significant group first; a sixth byte throws
    // "7 bit encoded int is invalid.".
    std::int32_t Read7BitEncodedInt();
    std::string ReadString();
    float ReadFloat();
    bool ReadBool();
    std::uint8_t ReadByte();
    std::int64_t ReadInt64();
    // A string of numbers separated by ',' or '|'.
    std::vector<int> ReadIntArray();
    // Moves past `count` bytes (throws when fewer are left).
    void Skip(std::size_t count) { Take(count); }

    std::size_t Position() const { return m_Position; }
    std::size_t Remaining() const { return m_Bytes.size() - m_Position; }

private:
    std::span<const std::uint8_t> Take(std::size_t count);

    std::span<const std::uint8_t> m_Bytes;
    std::size_t m_Position = 0;
};

}  // namespace framework
