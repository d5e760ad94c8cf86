#include "framework/GZip.h"

#include <zlib.h>

#include <algorithm>

namespace framework {

namespace {

constexpr int kGzipWindowBits = 15 + 16;  // zlib's flag for the gzip wrapper
constexpr std::size_t kChunk = 64 * 1024;

void SetError(std::string* error, std::string text) {
    if (error != nullptr) *error = std::move(text);
}

}  // namespace

std::string GZip::Compress(std::string_view data, int level) {
    z_stream stream{};
    if (deflateInit2(&stream, std::clamp(level, -1, 9), Z_DEFLATED, kGzipWindowBits, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        return {};
    }
    std::string out;
    out.resize(deflateBound(&stream, static_cast<uLong>(data.size())) + 32);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return result == Z_STREAM_END ? out : std::string();
}

bool GZip::Decompress(std::string_view data, std::string& out, std::string* error,
                      std::size_t maxOutput) {
    out.clear();
    if (data.empty()) {
        SetError(error, "GZip data is empty.");
        return false;
    }
    z_stream stream{};
    if (inflateInit2(&stream, kGzipWindowBits) != Z_OK) {
        SetError(error, "GZip decoder could not start.");
        return false;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    char buffer[kChunk];
    bool ok = true;
    while (true) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        const int result = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = sizeof buffer - stream.avail_out;
        if (out.size() + produced > maxOutput) {
            SetError(error, "GZip data expands beyond " + std::to_string(maxOutput) + " bytes.");
            ok = false;
            break;
        }
        out.append(buffer, produced);
        if (result == Z_STREAM_END) {
            if (stream.avail_in == 0) break;
            // Another member follows (concatenated gzip files decode as one).
            if (inflateReset(&stream) != Z_OK) {
                SetError(error, "GZip decoder could not restart.");
                ok = false;
                break;
            }
            continue;
        }
        if (result == Z_OK) continue;
        if (result == Z_BUF_ERROR && stream.avail_in == 0) {
            SetError(error, "GZip data is truncated.");
        } else {
            SetError(error, std::string("GZip data is invalid: ") +
                                (stream.msg != nullptr ? stream.msg : "decode error") + ".");
        }
        ok = false;
        break;
    }
    inflateEnd(&stream);
    if (!ok) out.clear();
    return ok;
}

}  // namespace framework
