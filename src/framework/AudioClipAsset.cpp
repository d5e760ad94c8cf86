/*
 * Loads a sound entirely in the decode step: the whole file is read, handed to the engine as bytes
 * and wrapped, so the finish step merely returns the asset.
 */
#include "framework/AudioClipAsset.h"

#include <cstdint>
#include <vector>

namespace framework {

AssetDecodeResult AudioClipAsset::Decode(const std::string& assetName,
                                         const std::filesystem::path& file) {
    std::string bytes;
    std::string error;
    if (!ReadWholeFile(file, bytes, error)) return AssetDecodeResult::Failed(error);
    auto clip = engine::AudioClip::FromBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                                             assetName);
    // A null clip becomes a failed result here, so a finished AudioClipAsset always holds a clip.
    if (!clip) return AssetDecodeResult::Failed("'" + file.string() + "' is not Ogg or WAV audio");
    return AssetDecodeResult::Ready(
        std::make_shared<AudioClipAsset>(assetName, file.string(), std::move(clip)));
}

}  // namespace framework
