#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "uiart/SpriteSpec.h"
#include "uiart/UiAtlas.h"

namespace uiart {

// Renders the UI art list into atlases and writes them where the resource tree expects
// them: {out}/Assets/GameMain/QKResources/Modules/{Folder}/Atlas/{Atlas}.atlas + .png,
// the folder being the atlas name up to its first "_".
class UiArtBuilder {
public:
    // Builds the atlas `atlas` from the list lines that name it.
    static std::optional<UiAtlas> Build(const std::vector<SpriteSpec>& specs,
                                        const std::string& atlas, std::string& error);
    // The folder of an atlas's files under the output root.
    static std::filesystem::path AtlasDir(const std::filesystem::path& out,
                                          const std::string& atlas);
    // Builds and writes every atlas of the list; false with the first error.
    static bool BuildAll(const std::vector<SpriteSpec>& specs, const std::filesystem::path& out,
                         std::vector<UiAtlas>* built, std::string& error);
};

}  // namespace uiart
