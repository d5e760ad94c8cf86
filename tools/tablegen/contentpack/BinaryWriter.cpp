/*
 * Appends values to one growing byte string, so the order of calls is the layout; strings carry
 * their byte count in front, raw bytes carry nothing.
 */
#include "contentpack/BinaryWriter.h"

#include <cstring>

namespace contentpack {

void BinaryWriter::Write7BitInt(std::int32_t value) {
    // As a signed number a negative value would fail the loop test at once and be cut to one byte;
    // as unsigned, -1 is 0xFFFFFFFF and gives five.
    auto bits = static_cast<std::uint32_t>(value);
    while (bits >= 0x80) {
        m_Bytes.push_back(static_cast<char>((bits & 0x7F) | 0x80));
        bits >>= 7;
    }
    m_Bytes.push_back(static_cast<char>(bits));
}

void BinaryWriter::WriteString(std::string_view utf8) {
    Write7BitInt(static_cast<std::int32_t>(utf8.size()));
    m_Bytes.append(utf8);
}

void BinaryWriter::WriteFloat(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) m_Bytes.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

void BinaryWriter::WriteBool(bool value) {
    m_Bytes.push_back(value ? 1 : 0);
}

void BinaryWriter::WriteRaw(std::string_view bytes) {
    m_Bytes.append(bytes);
}

}  // namespace contentpack
