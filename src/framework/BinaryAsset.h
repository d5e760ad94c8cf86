/*
 * Holds a file's contents as an immutable-by-interface byte vector next to the asset name and
 * path. The static decoder builds an instance from a file, and readers then get the bytes by
 * reference.
 */
#pragma once
// The raw bytes of a file (".bytes" tables, ".ttf" fonts).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/Asset.h"
#include "framework/AssetDecoder.h"

namespace framework {

class BinaryAsset final : public Asset {
public:
    BinaryAsset(std::string assetName, std::string filePath, std::vector<std::uint8_t> bytes)
        : Asset(std::move(assetName), std::move(filePath)), m_Bytes(std::move(bytes)) {}
    AssetType Type() const override { return AssetType::Binary; }
    // The reference is valid only while this asset lives.
    const std::vector<std::uint8_t>& Bytes() const { return m_Bytes; }

    static AssetDecodeResult Decode(const std::string& assetName,
                                    const std::filesystem::path& file);

private:
    std::vector<std::uint8_t> m_Bytes;
};

}  // namespace framework
