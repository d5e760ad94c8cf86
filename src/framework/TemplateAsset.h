#pragma once
// A parsed ".prefab" node-tree template (form and widget layouts). Includes inside it are
// asset paths relative to the including template, resolved in the same resource roots.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/Template.h"
#include "framework/Asset.h"
#include "framework/AssetDecoder.h"

namespace framework {

class TemplateAsset final : public Asset {
public:
    TemplateAsset(std::string assetName, std::string filePath,
                  std::shared_ptr<const engine::Template> tmpl)
        : Asset(std::move(assetName), std::move(filePath)), m_Template(std::move(tmpl)) {}
    AssetType Type() const override { return AssetType::Template; }
    const std::shared_ptr<const engine::Template>& GetTemplate() const { return m_Template; }
    // The form logic class the template names; empty when none.
    const std::string& Logic() const { return m_Template->Logic(); }

    // Finds the file of an asset path for includes; nullopt when there is none.
    using FileLocator = std::function<std::optional<std::filesystem::path>(const std::string&)>;
    static AssetDecodeResult Decode(const std::string& assetName, const std::filesystem::path& file,
                                    const FileLocator& locate);
    // The asset path an include names, from the including asset path; nullopt when it would
    // leave the resource roots.
    static std::optional<std::string> IncludeAssetName(const std::string& includePath,
                                                       const std::string& fromAsset);

private:
    std::shared_ptr<const engine::Template> m_Template;
};

}  // namespace framework
