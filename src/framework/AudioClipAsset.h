/*
 * Holds one decoded sound as an asset, pairing a shared clip with the name and path kept by the
 * base class. The static decoder is declared to give a decode result for a name and file.
 */
#pragma once
// An ".ogg" or ".wav" sound, shared by everything that plays it.

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "engine/AudioClip.h"
#include "framework/Asset.h"
#include "framework/AssetDecoder.h"

namespace framework {

class AudioClipAsset final : public Asset {
public:
    AudioClipAsset(std::string assetName, std::string filePath,
                   std::shared_ptr<engine::AudioClip> clip)
        : Asset(std::move(assetName), std::move(filePath)), m_Clip(std::move(clip)) {}
    AssetType Type() const override { return AssetType::AudioClip; }
    // Copying the returned pointer shares ownership, so the clip then outlives this asset.
    const std::shared_ptr<engine::AudioClip>& Clip() const { return m_Clip; }

    static AssetDecodeResult Decode(const std::string& assetName,
                                    const std::filesystem::path& file);

private:
    std::shared_ptr<engine::AudioClip> m_Clip;
};

}  // namespace framework
