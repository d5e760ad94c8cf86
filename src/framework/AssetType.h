#pragma once
// The kinds of asset the resource manager decodes, chosen by the file extension.

#include <cstdint>
#include <string_view>

namespace framework {

enum class AssetType : std::uint8_t {
    Any = 0,      // only as a request: accept whatever the extension gives
    Text,         // ".txt", ".json", ".xml"
    Binary,       // ".bytes", ".ttf"
    SpriteAtlas,  // ".atlas" with its ".png" page
    Template,     // ".prefab"
    AudioClip,    // ".ogg", ".wav"
    Texture,      // ".png"
};

const char* ToString(AssetType type);

// The asset type an asset path decodes to; nullopt-like Any when the extension is unknown.
AssetType AssetTypeFromPath(std::string_view assetName);

}  // namespace framework
