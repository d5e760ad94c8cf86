#pragma once
// The content hash of the version list: CRC-32 (zlib's polynomial) of a file's bytes,
// written as eight lower-case hex digits. It guards against torn and corrupt downloads.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace framework {

class FileHash {
public:
    static std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);
    // Streams the file; nullopt when it cannot be read.
    static std::optional<std::uint32_t> Crc32OfFile(const std::filesystem::path& file);

    static std::string ToHex(std::uint32_t hash);
    // Exactly eight hex digits, either case; nullopt otherwise.
    static std::optional<std::uint32_t> FromHex(std::string_view text);
};

}  // namespace framework
