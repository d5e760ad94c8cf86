/*
 * Turns an asset's bare name into its full path by adding the folder and extension of its kind.
 * The functions keep no state and touch no files: each hands its pieces to Join, so an empty or
 * odd name gives an odd path, not an error. Config paths alone do not start with kRoot.
 */
#include "game/data/AssetUtility.h"

namespace game {
namespace {

constexpr std::string_view kRoot = "Assets/GameMain/QKResources/";

// Nothing is put between the pieces, so every slash and dot must be in the pieces themselves.
std::string Join(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (auto p : parts) out += p;
    return out;
}

}  // namespace

std::string AssetUtility::GetDataTableAsset(std::string_view assetName, QKLoadType loadType) {
    if (loadType == QKLoadType::Text) return Join({kRoot, "DataTables/Txt/", assetName, ".txt"});
    return Join({kRoot, "DataTables/Bytes/", assetName, ".bytes"});
}

std::string AssetUtility::GetConfigAsset(std::string_view assetName, QKLoadType loadType) {
    return Join({"Assets/GameMain/Configs/", assetName, ".", loadType == QKLoadType::Text ? "txt" : "bytes"});
}

std::string AssetUtility::GetDictionaryAsset(std::string_view language, std::string_view assetName,
                                             QKLoadType loadType) {
    // Text means .xml here, not the .txt of tables and configs; any value other than Text or Json,
    // OnlyTextInEditor included, gives .bytes.
    const char* ext = loadType == QKLoadType::Text ? "xml" : loadType == QKLoadType::Json ? "json" : "bytes";
    return Join({kRoot, "Localization/", language, "/Dictionaries/", assetName, ".", ext});
}

std::string AssetUtility::GetFontAsset(std::string_view assetName) {
    return Join({kRoot, "Fonts/", assetName, ".ttf"});
}

std::string AssetUtility::GetSceneAsset(std::string_view assetName) {
    return Join({kRoot, "Scenes/", assetName, SceneExtension});
}

std::string AssetUtility::GetSoundAsset(std::string_view assetName, std::string_view format) {
    return Join({kRoot, "Sounds/", assetName, ".", format});
}

std::string AssetUtility::GetEntityAsset(std::string_view assetName, bool isCust) {
    // With isCust the name must bring its own folders below kRoot, as "Entity/" is left out.
    if (isCust) return Join({kRoot, assetName, TemplateExtension});
    return Join({kRoot, "Entity/", assetName, TemplateExtension});
}

std::string AssetUtility::GetUIFormAsset(std::string_view assetName, std::string_view moduleName,
                                         std::string_view rootName) {
    // rootName is ignored when there is no module.
    if (moduleName.empty()) return Join({kRoot, "UI/", assetName, TemplateExtension});
    return Join({kRoot, rootName, "/", moduleName, "/", TemplateFolder, "/", assetName, TemplateExtension});
}

std::string AssetUtility::GetUIMaterialAsset(std::string_view assetName, std::string_view rootName) {
    return Join({kRoot, rootName, "/Material/", assetName, ".mat"});
}

std::string AssetUtility::GetAtlasAsset(std::string_view assetName, std::string_view rootName) {
    // "Main_Icons" gives the folder "Main"; "_Icons" keeps its whole name, since cutting at 0
    // would leave the folder empty.
    const auto underscore = assetName.find('_');
    const std::string_view folder =
        underscore == std::string_view::npos || underscore == 0 ? assetName : assetName.substr(0, underscore);
    return Join({kRoot, rootName, "/", folder, "/Atlas/", assetName, SpriteAtlasExtension});
}

}  // namespace game
