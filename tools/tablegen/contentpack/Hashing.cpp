/*
 * Computes checksums and compressed bytes through zlib; the hex and signed forms are two notations
 * of one CRC value.
 */
#include "contentpack/Hashing.h"

#include <zlib.h>

namespace contentpack {

std::string Hashing::Crc32Hex(std::string_view data) {
    static const char* digits = "0123456789abcdef";
    const auto crc = static_cast<std::uint32_t>(Crc32(data));
    std::string hex;
    // Starts at the top four bits and visits all eight digits, so leading zeros stay: 0xab12 gives
    // "0000ab12".
    for (int shift = 28; shift >= 0; shift -= 4) hex.push_back(digits[(crc >> shift) & 0xF]);
    return hex;
}

std::int32_t Hashing::Crc32(std::string_view data) {
    const uLong crc =
        crc32(0L, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
    // Values from 0x80000000 up turn negative: 0xFFFFFFFF becomes -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(crc));
}

std::string Hashing::Gzip(std::string_view data) {
    z_stream stream{};
    // Window bits 15 + 16 asks zlib for a gzip wrapper; with no header set its time stamp is 0.
    if (deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    // The bound leaves room for the whole result, so a single Z_FINISH call can end the stream.
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return result == Z_STREAM_END ? out : std::string();
}

}  // namespace contentpack
