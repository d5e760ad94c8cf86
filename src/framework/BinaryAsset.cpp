/*
 * Loads a whole file into memory and wraps its bytes, unchanged, in a shared asset; a read failure
 * is returned as a failed result carrying the reader's message.
 */
#include "framework/BinaryAsset.h"

namespace framework {

AssetDecodeResult BinaryAsset::Decode(const std::string& assetName,
                                      const std::filesystem::path& file) {
    std::string bytes;
    std::string error;
    if (!ReadWholeFile(file, bytes, error)) return AssetDecodeResult::Failed(error);
    std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    return AssetDecodeResult::Ready(
        std::make_shared<BinaryAsset>(assetName, file.string(), std::move(data)));
}

}  // namespace framework
