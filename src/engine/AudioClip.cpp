/*
 * Turns audio bytes into a shared clip and decodes them for effects on demand. FromFile reads the
 * file and hands over to FromBytes, which accepts data by its signature alone, so damaged audio
 * behind a good signature shows up only at decoding. The decoded copy belongs to the clip and is
 * freed with it.
 */
#include "engine/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

#include "engine/Log.h"

namespace engine {

namespace {

// The length is checked before comparing, so short or empty data gives false. Finding "WAVE" at
// offset 8 takes at least 12 bytes.
bool StartsWith(const std::vector<std::uint8_t>& bytes, std::size_t at, const char* tag) {
    const std::size_t n = std::strlen(tag);
    return bytes.size() >= at + n && std::memcmp(bytes.data() + at, tag, n) == 0;
}

}  // namespace

AudioClip::AudioClip(std::vector<std::uint8_t> bytes, std::string name, Format format)
    : m_Bytes(std::move(bytes)), m_Name(std::move(name)), m_Format(format) {}

AudioClip::~AudioClip() {
    ReleaseDecoded();
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::vector<std::uint8_t> bytes, std::string name) {
    Format format;
    if (StartsWith(bytes, 0, "OggS")) {
        format = Format::Ogg;
    } else if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE")) {
        format = Format::Wav;
    } else {
        Log::Error("Audio clip '" + name + "' is neither Ogg nor WAV data.");
        return nullptr;
    }
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(bytes), std::move(name), format));
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Audio clip file '" + path + "' could not be read.");
        return nullptr;
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) {
        Log::Error("Audio clip file '" + path + "' could not be read.");
        return nullptr;
    }
    return FromBytes(std::move(bytes), path);
}

void* AudioClip::DecodedChunk() {
    // A failed decode is remembered, so it is not repeated on each play. A call without an open
    // device does not count as a failure and can be repeated later.
    if (m_Chunk != nullptr || m_DecodeFailed) return m_Chunk;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // Decoding converts to the device's format, so it waits for an open device.
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) return nullptr;
    // Reads m_Bytes in place; the 1 below makes the loader close rw.
    SDL_RWops* rw = SDL_RWFromConstMem(m_Bytes.data(), static_cast<int>(m_Bytes.size()));
    m_Chunk = rw != nullptr ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (m_Chunk == nullptr) {
        m_DecodeFailed = true;
        Log::Error("Audio clip '" + m_Name + "' could not be decoded: " + Mix_GetError());
    }
    return m_Chunk;
}

void AudioClip::ReleaseDecoded() {
    if (m_Chunk == nullptr) return;
    Mix_FreeChunk(static_cast<Mix_Chunk*>(m_Chunk));
    // Cleared so that a second release does nothing and a later DecodedChunk decodes again.
    m_Chunk = nullptr;
}

}  // namespace engine
