/*
 * Reads a template file and parses it together with its includes. Decode hands the parser a
 * resolver that turns each include into an asset path, locates its file and returns the text.
 */
#include "framework/TemplateAsset.h"

#include "framework/ResourcePath.h"

namespace framework {

std::optional<std::string> TemplateAsset::IncludeAssetName(const std::string& includePath,
                                                           const std::string& fromAsset) {
    if (includePath.empty() || includePath.front() == '/') return std::nullopt;
    const std::filesystem::path from(fromAsset);
    // Works on the text of the path alone: "../common/Title.prefab" included from
    // "ui/forms/Main.prefab" becomes "ui/common/Title.prefab". Normalizing comes before the
    // validity check, so ".." steps that cancel out are accepted.
    const std::string joined = (from.parent_path() / std::filesystem::path(includePath))
                                   .lexically_normal()
                                   .generic_string();
    if (!ResourcePath::IsValid(joined)) return std::nullopt;
    return joined;
}

AssetDecodeResult TemplateAsset::Decode(const std::string& assetName,
                                        const std::filesystem::path& file,
                                        const FileLocator& locate) {
    std::string text;
    std::string error;
    if (!ReadWholeFile(file, text, error)) return AssetDecodeResult::Failed(error);
    // Messages and nested includes name templates by asset path.
    const engine::Template::IncludeResolver resolver =
        [&locate](const std::string& includePath, const std::string& fromFile,
                  std::string& resolvedName) -> std::optional<std::string> {
        const auto name = IncludeAssetName(includePath, fromFile);
        if (!name) return std::nullopt;
        const auto includeFile = locate(*name);
        if (!includeFile) return std::nullopt;
        std::string body;
        std::string readError;
        if (!ReadWholeFile(*includeFile, body, readError)) return std::nullopt;
        // The resolved asset path, not the disk path, is what a nested include receives as
        // fromFile, so its relative path starts from the right folder.
        resolvedName = *name;
        return body;
    };
    engine::TemplateError parseError;
    auto parsed = engine::Template::Parse(text, assetName, parseError, resolver);
    if (!parsed) return AssetDecodeResult::Failed(parseError.ToString());
    return AssetDecodeResult::Ready(
        std::make_shared<TemplateAsset>(assetName, file.string(), std::move(parsed)));
}

}  // namespace framework
