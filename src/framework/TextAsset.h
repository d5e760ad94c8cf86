#pragma once
// A UTF-8 text file (".txt", ".json", ".xml"), byte-order mark removed.

#include <string>
#include <string_view>
#include <utility>

#include "framework/Asset.h"
#include "framework/AssetDecoder.h"

namespace framework {

class TextAsset final : public Asset {
public:
    TextAsset(std::string assetName, std::string filePath, std::string text)
        : Asset(std::move(assetName), std::move(filePath)), m_Text(std::move(text)) {}
    AssetType Type() const override { return AssetType::Text; }
    const std::string& Text() const { return m_Text; }

    // Reads the file; refuses text that is not UTF-8.
    static AssetDecodeResult Decode(const std::string& assetName,
                                    const std::filesystem::path& file);
    static bool IsValidUtf8(std::string_view text);

private:
    std::string m_Text;
};

}  // namespace framework
