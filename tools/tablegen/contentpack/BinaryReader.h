#pragma once
// Reads the binary row form back: a checking counterpart of BinaryWriter that reports a
// truncated or malformed buffer instead of reading past its end.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace contentpack {

class BinaryReader {
public:
    explicit BinaryReader(std::string_view bytes) : m_Bytes(bytes) {}

    // Fails on a sixth byte ("7 bit encoded int is invalid.") or at the end of the buffer.
    std::optional<std::int32_t> Read7BitInt();
    std::optional<std::string> ReadString();
    std::optional<float> ReadFloat();
    std::optional<bool> ReadBool();
    std::optional<std::string_view> ReadRaw(size_t length);

    size_t Position() const { return m_Pos; }
    bool AtEnd() const { return m_Pos >= m_Bytes.size(); }
    const std::string& Error() const { return m_Error; }

private:
    std::string_view m_Bytes;
    size_t m_Pos = 0;
    std::string m_Error;
};

}  // namespace contentpack
