#pragma once
#include <optional>
#include <string>

#include "uiart/AudioBuffer.h"

namespace uiart {

// Ogg Vorbis in and out: encoding with a fixed stream serial, so the same samples always
// give the same file, and decoding back to samples for the checks.
class OggVorbis {
public:
    // Encodes mono samples at `quality` (-0.1 … 1.0); empty on an encoder error.
    static std::string Encode(const AudioBuffer& buffer, float quality);
    struct Decoded {
        int rate = 0;
        int channels = 0;
        std::vector<float> samples;  // first channel
    };
    // Decodes a whole file held in memory; nothing when it is not a readable Ogg Vorbis.
    static std::optional<Decoded> Decode(const std::string& bytes, std::string& error);
};

}  // namespace uiart
