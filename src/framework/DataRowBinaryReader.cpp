/*
 * Reads typed values from one row by moving a position forward over a byte span. Every read goes
 * through a single bounds-checked step, so running past the end throws before any byte is touched.
 * Callers must read fields in the order they were written, because the bytes carry no type marks.
 */
#include "framework/DataRowBinaryReader.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "framework/DataRowParseError.h"
#include "framework/DataRowTextReader.h"

namespace framework {

std::span<const std::uint8_t> DataRowBinaryReader::Take(std::size_t count) {
    // Compares with what is left instead of adding to the position, so a huge count cannot wrap
    // around.
    if (count > Remaining()) {
        throw DataRowParseError("Unexpected end of row data at byte " + std::to_string(m_Position) +
                                " (" + std::to_string(count) + " more bytes needed, " +
                                std::to_string(Remaining()) + " left).");
    }
    auto out = m_Bytes.subspan(m_Position, count);
    m_Position += count;
    return out;
}

std::uint8_t DataRowBinaryReader::ReadByte() {
    return Take(1)[0];
}

std::int32_t DataRowBinaryReader::Read7BitEncodedInt() {
    std::uint32_t value = 0;
    int shift = 0;
    std::uint8_t b = 0;
    do {
        // Five bytes cover shifts 0 to 28; the check comes before the read, so a sixth byte is
        // never consumed.
        if (shift == 35) throw DataRowParseError("7 bit encoded int is invalid.");
        b = ReadByte();
        // The bytes AC 02 give 44 | (2 << 7) = 300.
        value |= static_cast<std::uint32_t>(b & 0x7F) << shift;
        shift += 7;
    } while ((b & 0x80) != 0);
    return static_cast<std::int32_t>(value);
}

std::string DataRowBinaryReader::ReadString() {
    const std::int32_t length = Read7BitEncodedInt();
    if (length < 0) {
        throw DataRowParseError("String length " + std::to_string(length) + " is invalid.");
    }
    // The bounds check runs before the string is built, so a false length costs no allocation.
    auto bytes = Take(static_cast<std::size_t>(length));
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

float DataRowBinaryReader::ReadFloat() {
    auto bytes = Take(4);
    const std::uint32_t bits =
        static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
        (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    const float value = std::bit_cast<float>(bits);
    // The text form refuses NaN and infinities; the binary form of the same table must too.
    if (!std::isfinite(value)) {
        // The position has already moved past the float, hence the minus 4 to name its first byte.
        throw DataRowParseError("Float at byte " + std::to_string(m_Position - 4) +
                                " is not a finite number.");
    }
    return value;
}

bool DataRowBinaryReader::ReadBool() {
    return ReadByte() != 0;
}

std::int64_t DataRowBinaryReader::ReadInt64() {
    auto bytes = Take(8);
    std::uint64_t bits = 0;
    // Starts at the highest byte, since the value is stored least significant byte first.
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | bytes[static_cast<std::size_t>(i)];
    return static_cast<std::int64_t>(bits);
}

std::vector<int> DataRowBinaryReader::ReadIntArray() {
    // Shares the text parser, so both table forms accept the same lists; an empty string throws.
    return DataRowTextReader::ParseIntArray(ReadString());
}

}  // namespace framework
