#pragma once
// Asset paths of every kind of asset the game loads. An asset path is a path relative to
// the resource roots (the shipped tree, then the cache), so these are also file names.

#include <string>
#include <string_view>

#include "game/data/QKLoadType.h"

namespace game {

class AssetUtility {
public:
    // Extensions of the engine's asset kinds.
    static constexpr const char* SpriteAtlasExtension = ".atlas";
    static constexpr const char* TemplateExtension = ".prefab";
    static constexpr const char* SceneExtension = ".scene";
    // Folder of form templates inside a module (the asset kind, in the plural).
    static constexpr const char* TemplateFolder = "Prefabs";

    static std::string GetDataTableAsset(std::string_view assetName, QKLoadType loadType);
    static std::string GetConfigAsset(std::string_view assetName, QKLoadType loadType);
    // {language} is the current language's enumeration name.
    static std::string GetDictionaryAsset(std::string_view language, std::string_view assetName,
                                          QKLoadType loadType);
    static std::string GetFontAsset(std::string_view assetName);
    static std::string GetSceneAsset(std::string_view assetName);
    static std::string GetSoundAsset(std::string_view assetName, std::string_view format);
    static std::string GetEntityAsset(std::string_view assetName, bool isCust);
    static std::string GetUIFormAsset(std::string_view assetName, std::string_view moduleName,
                                      std::string_view rootName);
    static std::string GetUIMaterialAsset(std::string_view assetName, std::string_view rootName);
    // Folder = the part of the name before its first '_' (the whole name when it has none
    // or starts with one).
    static std::string GetAtlasAsset(std::string_view assetName, std::string_view rootName);
};

}  // namespace game
