#pragma once
// Checksums of the content-server tree: SHA-256 for every resource file (what a download is
// verified against) and CRC-32 for the int-typed hash codes of the version documents.

#include <cstdint>
#include <string>
#include <string_view>

namespace contentpack {

class Hashing {
public:
    // Lower-case hex digest.
    static std::string Sha256Hex(std::string_view data);
    // zlib's CRC-32, reinterpreted as a signed 32-bit number.
    static std::int32_t Crc32(std::string_view data);
    // Deterministic gzip member (no name, time stamp 0) of `data`.
    static std::string Gzip(std::string_view data);
};

}  // namespace contentpack
