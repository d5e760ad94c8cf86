/*
 * Splits making a texture in two: Decode reads and decodes the PNG, then returns a callable that
 * makes the texture from the pixels later.
 */
#include "framework/TextureAsset.h"

#include <memory>

#include "engine/PixelBuffer.h"

namespace framework {

AssetDecodeResult TextureAsset::Decode(const std::string& assetName,
                                       const std::filesystem::path& file) {
    std::string bytes;
    std::string error;
    if (!ReadWholeFile(file, bytes, error)) return AssetDecodeResult::Failed(error);
    auto pixels = std::make_shared<engine::PixelBuffer>(engine::PixelBuffer::DecodePng(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    if (pixels->Empty()) {
        return AssetDecodeResult::Failed("'" + file.string() + "' is not a readable PNG image");
    }
    // The shared pointer keeps the lambda copyable and lets it move the pixels out although its
    // captures are const. That move empties the buffer, so the callable is good for one successful
    // run.
    return {{},
            [assetName, path = file.string(), pixels](std::string& err) -> std::shared_ptr<Asset> {
                engine::Texture texture = engine::Texture::FromPixels(std::move(*pixels));
                if (!texture) {
                    err = "the texture could not be made";
                    return nullptr;
                }
                return std::make_shared<TextureAsset>(assetName, path, std::move(texture));
            }};
}

}  // namespace framework
