#pragma once
// A sprite atlas (".atlas" index with its ".png" page): index parsed and page decoded on a
// loader thread, page texture and sprites made on the main thread.

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "engine/SpriteAtlas.h"
#include "framework/Asset.h"
#include "framework/AssetDecoder.h"

namespace framework {

class AtlasAsset final : public Asset {
public:
    AtlasAsset(std::string assetName, std::string filePath,
               std::shared_ptr<engine::SpriteAtlas> atlas)
        : Asset(std::move(assetName), std::move(filePath)), m_Atlas(std::move(atlas)) {}
    AssetType Type() const override { return AssetType::SpriteAtlas; }
    const std::shared_ptr<engine::SpriteAtlas>& Atlas() const { return m_Atlas; }

    static AssetDecodeResult Decode(const std::string& assetName,
                                    const std::filesystem::path& file);

private:
    std::shared_ptr<engine::SpriteAtlas> m_Atlas;
};

}  // namespace framework
