#pragma once
// One loaded sound (Ogg Vorbis or WAV), shared by everything that plays it. The encoded
// bytes are kept: music streams from them, effects play from a copy decoded on first use
// once the audio device is open.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    enum class Format : std::uint8_t { Ogg, Wav };

    // Checks the container signature; null (with an error logged) when the bytes are
    // neither Ogg nor WAV. `name` names the clip in log lines.
    static std::shared_ptr<AudioClip> FromBytes(std::vector<std::uint8_t> bytes, std::string name);
    // Reads a whole file; null (with an error logged) when it cannot be read or is not audio.
    static std::shared_ptr<AudioClip> FromFile(const std::string& path);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return m_Name; }
    Format GetFormat() const { return m_Format; }
    const std::vector<std::uint8_t>& Bytes() const { return m_Bytes; }

    // The decoded sample data for effect playback (an SDL_mixer chunk), decoded on the
    // first call; null when decoding fails, logged once. Needs an open audio device.
    void* DecodedChunk();
    // Drops the decoded copy (the device is closing).
    void ReleaseDecoded();

private:
    AudioClip(std::vector<std::uint8_t> bytes, std::string name, Format format);

    std::vector<std::uint8_t> m_Bytes;
    std::string m_Name;
    Format m_Format;
    void* m_Chunk = nullptr;
    bool m_DecodeFailed = false;
};

}  // namespace engine
