#pragma once
// Checksums of the content-server tree: CRC-32 (zlib) for every file of the version list and
// for the int-typed hash codes of the version record, and the gzip form of the list.

#include <cstdint>
#include <string>
#include <string_view>

namespace contentpack {

class Hashing {
public:
    // Eight lower-case hex digits, as the version list stores a file's hash.
    static std::string Crc32Hex(std::string_view data);
    // zlib's CRC-32, reinterpreted as a signed 32-bit number.
    static std::int32_t Crc32(std::string_view data);
    // Deterministic gzip member (no name, time stamp 0) of `data`.
    static std::string Gzip(std::string_view data);
};

}  // namespace contentpack
