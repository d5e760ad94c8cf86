#pragma once
// The resource version list: every downloadable (or shipped) resource file with the
// resource group it belongs to, its length and its hash. Read from JSON, checked so that
// no file name can point outside the resource roots, and queried by group.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

class VersionList {
public:
    struct File {
        std::string name;   // asset path, relative to the resource roots
        std::string group;  // resource group, e.g. "Base" or "GameStage_12"
        std::int64_t length = 0;
        std::uint32_t hash = 0;  // CRC-32 of the bytes, see FileHash
    };

    static constexpr std::string_view kFormat = "pictavo-version-list";
    static constexpr int kFormatVersion = 1;
    // The file name of the list at the root of a resource tree (content server, cache).
    static constexpr std::string_view kFileName = "versionlist.json";

    VersionList() = default;
    VersionList(int internalResourceVersion, std::vector<File> files);

    // Parses and checks a list; on failure returns nullopt and sets `error` to a message
    // that starts with `sourceName`.
    static std::optional<VersionList> Parse(std::string_view json, std::string_view sourceName,
                                            std::string& error);
    // The JSON form, files in the order given, as the packer writes it.
    std::string ToJson() const;

    // Letters, digits, "_", "-" and "."; not empty, at most 128 characters.
    static bool IsValidGroupName(std::string_view name);

    int InternalResourceVersion() const { return m_InternalResourceVersion; }
    const std::vector<File>& Files() const { return m_Files; }
    const File* FindFile(std::string_view name) const;

    bool HasGroup(std::string_view group) const;
    // Group names, sorted.
    std::vector<std::string> GroupNames() const;
    // The files of one group in list order; empty for an unknown group.
    std::vector<const File*> GroupFiles(std::string_view group) const;

private:
    void BuildIndex();

    int m_InternalResourceVersion = 0;
    std::vector<File> m_Files;
    std::map<std::string, std::size_t, std::less<>> m_ByName;
    std::map<std::string, std::vector<std::size_t>, std::less<>> m_ByGroup;
};

}  // namespace framework
