/*
 * Decodes a byte view front to back, with m_Pos as the one cursor the reads advance. Strings,
 * floats and bools take their bytes through ReadRaw, so one bounds check covers them, while the
 * variable-length int checks byte by byte. A failed read returns nullopt and leaves its reason in
 * m_Error, which later successful reads do not clear.
 */
#include "contentpack/BinaryReader.h"

#include <cstring>

namespace contentpack {

std::optional<std::int32_t> BinaryReader::Read7BitInt() {
    std::uint32_t value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        if (m_Pos >= m_Bytes.size()) {
            m_Error = "unexpected end of data";
            return std::nullopt;
        }
        const auto byte = static_cast<std::uint8_t>(m_Bytes[m_Pos++]);
        // Groups arrive lowest first: 0xAC 0x02 gives 0x2C + (2 << 7) = 300.
        value |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) return static_cast<std::int32_t>(value);
    }
    m_Error = "7 bit encoded int is invalid.";
    return std::nullopt;
}

std::optional<std::string_view> BinaryReader::ReadRaw(size_t length) {
    // m_Pos never passes the size, so this subtraction cannot wrap, whereas m_Pos + length could
    // for a huge length.
    if (length > m_Bytes.size() - m_Pos) {
        m_Error = "unexpected end of data";
        return std::nullopt;
    }
    const auto bytes = m_Bytes.substr(m_Pos, length);
    m_Pos += length;
    return bytes;
}

std::optional<std::string> BinaryReader::ReadString() {
    const auto length = Read7BitInt();
    if (!length) return std::nullopt;
    if (*length < 0) {
        m_Error = "negative string length";
        return std::nullopt;
    }
    const auto bytes = ReadRaw(static_cast<size_t>(*length));
    if (!bytes) return std::nullopt;
    return std::string(*bytes);
}

std::optional<float> BinaryReader::ReadFloat() {
    const auto bytes = ReadRaw(4);
    if (!bytes) return std::nullopt;
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        bits |= static_cast<std::uint32_t>(static_cast<std::uint8_t>((*bytes)[i])) << (8 * i);
    }
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::optional<bool> BinaryReader::ReadBool() {
    const auto bytes = ReadRaw(1);
    if (!bytes) return std::nullopt;
    return (*bytes)[0] != 0;
}

}  // namespace contentpack
