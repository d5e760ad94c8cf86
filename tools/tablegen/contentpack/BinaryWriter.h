#pragma once
// Writes values the way the game's little-endian binary row reader expects them.

#include <cstdint>
#include <string>
#include <string_view>

namespace contentpack {

class BinaryWriter {
public:
    // Low 7 bits first, top bit set while more bytes follow; negatives take five bytes.
    void Write7BitInt(std::int32_t value);
    void WriteString(std::string_view utf8);
    void WriteFloat(float value);
    void WriteBool(bool value);
    void WriteRaw(std::string_view bytes);

    const std::string& Bytes() const { return m_Bytes; }

private:
    std::string m_Bytes;
};

}  // namespace contentpack
