#include "framework/GZip.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>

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

namespace {

// Inflates every gzip member of `data` in fixed chunks, handing each chunk to `sink`, and
// stops as soon as the total would pass `maxOutput`: nothing is kept here, so a bomb
// costs one chunk of memory. `total` is the number of bytes produced.
template <typename Sink>
bool Inflate(std::string_view data, std::size_t maxOutput, std::string* error, Sink&& sink,
             std::size_t& total) {
    total = 0;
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
        if (total + produced > maxOutput) {
            SetError(error, "GZip data expands beyond " + std::to_string(maxOutput) + " bytes.");
            ok = false;
            break;
        }
        sink(buffer, produced, total);
        total += produced;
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
    return ok;
}

}  // namespace

bool GZip::Decompress(std::string_view data, std::string& out, std::string* error,
                      std::size_t maxOutput) {
    out.clear();
    if (data.empty()) {
        SetError(error, "GZip data is empty.");
        return false;
    }
    if (data.size() > std::numeric_limits<uInt>::max()) {
        SetError(error, "GZip data is larger than 4 GiB.");
        return false;
    }
    // Two passes: the first only measures (and refuses an output past the cap before
    // anything is allocated), the second fills a string of exactly that size. The output
    // never grows by doubling past the cap, and memory stays at the real size.
    std::size_t total = 0;
    if (!Inflate(
            data, maxOutput, error, [](const char*, std::size_t, std::size_t) {}, total)) {
        return false;
    }
    std::string filled(total, '\0');
    std::size_t written = 0;
    const bool ok = Inflate(
        data, total, error,
        [&filled](const char* chunk, std::size_t size, std::size_t at) {
            std::memcpy(filled.data() + at, chunk, size);
        },
        written);
    if (!ok || written != total) {
        SetError(error, "GZip data decoded differently the second time.");
        return false;
    }
    out = std::move(filled);
    return true;
}

}  // namespace framework
