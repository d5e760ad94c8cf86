/*
 * Splits atlas loading in two: Decode parses and decodes at once, then returns a finish function
 * that builds the engine atlas and wraps it as an asset.
 */
#include "framework/AtlasAsset.h"

namespace framework {

AssetDecodeResult AtlasAsset::Decode(const std::string& assetName,
                                     const std::filesystem::path& file) {
    std::string error;
    auto decoded = engine::SpriteAtlas::DecodeFile(file.string(), error);
    if (!decoded) return AssetDecodeResult::Failed(error);
    // The decoded pixels move into the finish step, which runs once on the main thread.
    auto pending = std::make_shared<engine::SpriteAtlas::Decoded>(std::move(*decoded));
    // std::function needs a copyable callable, so the lambda holds the pixels through a shared
    // pointer. Running it moves them out, which leaves nothing for a second run.
    return {{},
            [assetName, path = file.string(), pending](std::string& err) -> std::shared_ptr<Asset> {
                auto atlas = engine::SpriteAtlas::Create(std::move(*pending));
                if (!atlas) {
                    err = "the atlas page could not be made";
                    return nullptr;
                }
                return std::make_shared<AtlasAsset>(assetName, path, std::move(atlas));
            }};
}

}  // namespace framework
