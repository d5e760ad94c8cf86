/*
 * Turns a mono sample buffer into an in-memory Ogg Vorbis stream and back, with no file on disk
 * involved. Encoding pushes the samples through a chain of analysis buffer, block, packet and
 * page, and appends each finished page to one string. Decoding lets vorbisfile read such a string
 * through callbacks that share a MemoryFile cursor.
 */
#include "uiart/OggVorbis.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace uiart {

namespace {

constexpr int kSerial = 0x50696374;  // fixed so output is byte-identical run to run

void AppendPage(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

// Borrows the string, so the bytes must outlive the decoder that reads them.
struct MemoryFile {
    const std::string* bytes;
    size_t at = 0;
};

// The subtraction cannot wrap, because `at` never passes the end. With 10 bytes left and a request
// for 8500 items of size 1, 10 are copied and 10 returned; at the end the result is 0, which
// vorbisfile takes as end of file.
size_t ReadMem(void* ptr, size_t size, size_t count, void* source) {
    auto* f = static_cast<MemoryFile*>(source);
    const size_t n = std::min(size * count, f->bytes->size() - f->at);
    std::memcpy(ptr, f->bytes->data() + f->at, n);
    f->at += n;
    return size == 0 ? 0 : n / size;
}

// A target equal to the size is allowed, since vorbisfile seeks to the end and asks TellMem for
// the length. A refused seek leaves the cursor where it was.
int SeekMem(void* source, ogg_int64_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(source);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(f->at)
                                            : static_cast<ogg_int64_t>(f->bytes->size());
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > static_cast<ogg_int64_t>(f->bytes->size())) return -1;
    f->at = static_cast<size_t>(to);
    return 0;
}

long TellMem(void* source) {
    return static_cast<long>(static_cast<MemoryFile*>(source)->at);
}

}  // namespace

std::string OggVorbis::Encode(const AudioBuffer& buffer, float quality) {
    vorbis_info info;
    vorbis_info_init(&info);
    // An empty result comes only from here: past this point the headers are written first, so even
    // a buffer with no samples gives some bytes.
    if (vorbis_encode_init_vbr(&info, 1, AudioBuffer::kRate, quality) != 0) {
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", "Pictavo");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kSerial);

    std::string out;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushing closes the header pages, so that the audio starts on a fresh page as Ogg Vorbis
    // requires.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);

    const auto& samples = buffer.Samples();
    const size_t chunk = 1024;
    size_t at = 0;
    bool eos = false;
    // For 2500 samples n runs 1024, 1024, 452 and then 0. The pass with 0 tells the encoder that
    // the input has ended, which lets it mark the last packet.
    while (!eos) {
        const size_t n = std::min(chunk, samples.size() - at);
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** in = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) in[0][i] = std::clamp(samples[at + i], -1.0f, 1.0f);
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            at += n;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    AppendPage(out, page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        if (n == 0 && !eos) {
            // All samples are in and the encoder has drained: flush whatever is left.
            while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);
            eos = true;
        }
    }
    // The info goes last because the dsp state still points to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::optional<OggVorbis::Decoded> OggVorbis::Decode(const std::string& bytes, std::string& error) {
    MemoryFile file{&bytes};
    OggVorbis_File vf;
    // There is no close callback: the MemoryFile lives on this stack frame and the string belongs
    // to the caller.
    const ov_callbacks callbacks{ReadMem, SeekMem, nullptr, TellMem};
    if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0) {
        error = "not an Ogg Vorbis stream";
        return std::nullopt;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    Decoded out;
    out.rate = static_cast<int>(info->rate);
    out.channels = info->channels;
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n == 0) break;
        if (n < 0) {
            error = "corrupt audio data";
            ov_clear(&vf);
            return std::nullopt;
        }
        // n counts samples per channel. The pcm memory belongs to the decoder and is reused by
        // later reads, so it is copied now.
        out.samples.insert(out.samples.end(), pcm[0], pcm[0] + n);
    }
    ov_clear(&vf);
    return out;
}

}  // namespace uiart
