/*
 * Converts bytes to Base64 text and back through one alphabet and a reverse table built from it at
 * compile time. Encoding packs three bytes into 24 bits and emits four characters; decoding
 * reverses this group by group. Decoding is strict, so each byte string has exactly one accepted
 * text.
 */
#include "framework/Base64.h"

#include <array>
#include <cstdint>

namespace framework {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Marks every byte value as invalid (-1), then gives the 64 alphabet characters their index. The
// loop stops at 64, so the string's terminating NUL stays invalid.
constexpr std::array<std::int8_t, 256> MakeDecodeTable() {
    std::array<std::int8_t, 256> table{};
    for (auto& v : table) v = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<std::uint8_t>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}
constexpr auto kDecode = MakeDecodeTable();

bool Fail(std::string* error, std::string text) {
    if (error != nullptr) *error = std::move(text);
    return false;
}

}  // namespace

std::string Base64::Encode(std::string_view data) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        const std::uint32_t n = (std::uint32_t(std::uint8_t(data[i])) << 16) |
                                (std::uint32_t(std::uint8_t(data[i + 1])) << 8) |
                                std::uint8_t(data[i + 2]);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    const std::size_t rest = data.size() - i;
    if (rest == 0) return out;
    // One or two bytes remain and the missing ones count as zero bits. The single byte "M" (77)
    // becomes "TQ==".
    std::uint32_t n = std::uint32_t(std::uint8_t(data[i])) << 16;
    if (rest == 2) n |= std::uint32_t(std::uint8_t(data[i + 1])) << 8;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
    return out;
}

bool Base64::Decode(std::string_view text, std::string& out, std::string* error) {
    // Cleared first and assigned only on success, so a failed decode leaves the output empty.
    out.clear();
    std::string decoded;
    if (text.size() % 4 != 0) {
        return Fail(error, "Base64 text length " + std::to_string(text.size()) +
                               " is not a multiple of 4.");
    }
    decoded.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int padding = 0;
        std::uint32_t n = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            if (c == '=') {
                // Only the last one or two characters of the last group may be padding.
                if (!last || k < 2)
                    return Fail(error,
                                "Base64 padding at " + std::to_string(i + k) + " is misplaced.");
                ++padding;
                // Padding still shifts in six zero bits, so the byte positions below are the same
                // for every group.
                n <<= 6;
                continue;
            }
            // Catches "AB=C", where data follows padding; the reported position is that of the
            // '='.
            if (padding > 0)
                return Fail(error,
                            "Base64 padding at " + std::to_string(i + k - 1) + " is misplaced.");
            const std::int8_t v = kDecode[static_cast<std::uint8_t>(c)];
            if (v < 0)
                return Fail(error, "Base64 character at " + std::to_string(i + k) + " is invalid.");
            n = (n << 6) | static_cast<std::uint32_t>(v);
        }
        // "TR==" would otherwise decode to the same byte as "TQ==", its extra bit being silently
        // dropped.
        if ((padding == 1 && (n & 0xFF) != 0) || (padding == 2 && (n & 0xFFFF) != 0)) {
            return Fail(error, "Base64 text has stray bits before its padding.");
        }
        decoded += static_cast<char>((n >> 16) & 0xFF);
        if (padding < 2) decoded += static_cast<char>((n >> 8) & 0xFF);
        if (padding < 1) decoded += static_cast<char>(n & 0xFF);
    }
    out = std::move(decoded);
    return true;
}

}  // namespace framework
