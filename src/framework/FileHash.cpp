/*
 * Computes CRC-32 values over memory or a streamed file and converts them to and from hex text.
 * The file version feeds each block through the in-memory one, passing the running value along, so
 * both give the same result for the same bytes.
 */
#include "framework/FileHash.h"

#include <zlib.h>

#include <array>
#include <cstdio>
#include <fstream>

namespace framework {

std::uint32_t FileHash::Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
    uLong value = crc;
    // zlib takes at most a uInt per call.
    constexpr std::size_t kChunk = 1u << 30;
    // Each call continues from the previous value, so 2.5 GiB goes through as 1, 1 and 0.5 GiB. An
    // empty span returns crc unchanged.
    for (std::size_t off = 0; off < bytes.size(); off += kChunk) {
        const std::size_t n = std::min(kChunk, bytes.size() - off);
        value = crc32(value, bytes.data() + off, static_cast<uInt>(n));
    }
    return static_cast<std::uint32_t>(value);
}

std::optional<std::uint32_t> FileHash::Crc32OfFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::array<std::uint8_t, 64 * 1024> buffer{};
    std::uint32_t crc = 0;
    while (in) {
        in.read(reinterpret_cast<char*>(buffer.data()), buffer.size());
        // The last read usually falls short and ends the loop, yet its bytes still count: 150 KiB
        // arrives as 64, 64 and 22.
        const auto n = static_cast<std::size_t>(in.gcount());
        crc = Crc32(std::span(buffer.data(), n), crc);
    }
    if (in.bad()) return std::nullopt;
    return crc;
}

std::string FileHash::ToHex(std::uint32_t hash) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", hash);
    return text;
}

std::optional<std::uint32_t> FileHash::FromHex(std::string_view text) {
    if (text.size() != 8) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
        // Eight digits of four bits fill the value exactly, so no shift loses a digit; "0000001F"
        // gives 31.
        value <<= 4;
        if (c >= '0' && c <= '9') {
            value |= static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            value |= static_cast<std::uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            value |= static_cast<std::uint32_t>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
    }
    return value;
}

}  // namespace framework
