#pragma once
// A ".png" image as a texture: decoded on a loader thread, the texture made on the main one.

#include <filesystem>
#include <string>
#include <utility>

#include "engine/Texture.h"
#include "framework/Asset.h"
#include "framework/AssetDecoder.h"

namespace framework {

class TextureAsset final : public Asset {
public:
    TextureAsset(std::string assetName, std::string filePath, engine::Texture texture)
        : Asset(std::move(assetName), std::move(filePath)), m_Texture(std::move(texture)) {}
    AssetType Type() const override { return AssetType::Texture; }
    const engine::Texture& GetTexture() const { return m_Texture; }

    static AssetDecodeResult Decode(const std::string& assetName,
                                    const std::filesystem::path& file);

private:
    engine::Texture m_Texture;
};

}  // namespace framework
