/*
 * Maps asset types to words for messages, and asset paths to types by comparing the last extension
 * with a small constant table.
 */
#include "framework/AssetType.h"

#include <array>
#include <utility>

namespace framework {

const char* ToString(AssetType type) {
    switch (type) {
        case AssetType::Any:
            return "any asset";
        case AssetType::Text:
            return "text asset";
        case AssetType::Binary:
            return "binary asset";
        case AssetType::SpriteAtlas:
            return "sprite atlas";
        case AssetType::Template:
            return "template";
        case AssetType::AudioClip:
            return "audio clip";
        case AssetType::Texture:
            return "texture";
    }
    // Reached only by a value outside the enumerators, such as a bad cast.
    return "unknown asset";
}

AssetType AssetTypeFromPath(std::string_view assetName) {
    static constexpr std::array<std::pair<std::string_view, AssetType>, 10> kByExtension{{
        {".txt", AssetType::Text},
        {".json", AssetType::Text},
        {".xml", AssetType::Text},
        {".bytes", AssetType::Binary},
        {".ttf", AssetType::Binary},
        {".atlas", AssetType::SpriteAtlas},
        {".prefab", AssetType::Template},
        {".ogg", AssetType::AudioClip},
        {".wav", AssetType::AudioClip},
        {".png", AssetType::Texture},
    }};
    const auto dot = assetName.rfind('.');
    const auto slash = assetName.rfind('/');
    // The dot must belong to the file name, not to a folder: in "Assets/v1.2/readme" the last dot
    // is at 9 and the last slash at 11, so the result is Any.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        return AssetType::Any;
    }
    const std::string_view ext = assetName.substr(dot);
    for (const auto& [known, type] : kByExtension) {
        // The match is exact and case-sensitive and includes the dot: "a.png" is a Texture,
        // "a.PNG" is Any, and "a.txt.bytes" is Binary.
        if (ext == known) return type;
    }
    return AssetType::Any;
}

}  // namespace framework
