#pragma once
// GZip compression and decompression (RFC 1952 through zlib) of byte strings.

#include <cstddef>
#include <string>
#include <string_view>

namespace framework {

class GZip {
public:
    GZip() = delete;

    // Output larger than this is refused, so a small hostile input cannot fill the memory.
    static constexpr std::size_t kDefaultMaxOutput = 256u * 1024u * 1024u;

    // A gzip member holding `data`; level 0..9, or -1 for zlib's default.
    static std::string Compress(std::string_view data, int level = -1);
    // The bytes of every gzip member in `data`. False with `error` set for anything that is
    // not complete, valid gzip (bad header, bad checksum, truncation, trailing garbage) or
    // that would exceed `maxOutput`.
    static bool Decompress(std::string_view data, std::string& out, std::string* error = nullptr,
                           std::size_t maxOutput = kDefaultMaxOutput);
};

}  // namespace framework
