#pragma once
// Checks asset paths and file names of the version list before they touch the disk: an
// asset path is relative to the resource roots, so nothing it names may lie outside them.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace framework {

class ResourcePath {
public:
    // nullopt for a usable relative path, else the reason it is refused. Refused: empty
    // names, absolute paths, drive letters or URLs (":"), backslashes, "." and ".."
    // components, empty components ("a//b", a trailing "/") and control characters.
    static std::optional<std::string> Validate(std::string_view assetName);
    static bool IsValid(std::string_view assetName) { return !Validate(assetName); }

    // root / assetName; call only with a validated name.
    static std::filesystem::path Join(const std::filesystem::path& root,
                                      std::string_view assetName);
};

}  // namespace framework
