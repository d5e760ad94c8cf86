#pragma once
// Lays out the shipped resource tree and the content-server tree from the generated
// content: data tables, dictionaries, fonts, UI art, sounds, templates and pictures. The
// same inputs give byte-identical trees; stale files of earlier runs are removed.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "contentpack/Diagnostics.h"

namespace contentpack {

struct PackOptions {
    std::filesystem::path contentDir;   // holds gen/, receives resources/ and server/
    std::filesystem::path assetsDir;    // the repository's assets/ folder
    std::string serverUrl;              // base address of server/, ending in '/'
    std::string gameVersion = "1.0.0";  // three numbers
    int internalGameVersion = 1;
    int resourceVersion = 1;  // InternalResourceVersion
    std::string platform = "Android";
    std::string appUrl;  // store page offered by a forced update
    // System font files used when assets/Fonts does not provide the font.
    std::map<std::string, std::filesystem::path> systemFonts = DefaultSystemFonts();

    static std::map<std::string, std::filesystem::path> DefaultSystemFonts();
};

// One file of the version list.
struct VersionListEntry {
    std::string name;  // relative asset path
    std::string group;
    std::int64_t length = 0;
    std::string hash;  // CRC-32 of the bytes, eight lower-case hex digits
};

class Packer {
public:
    explicit Packer(PackOptions options) : m_Options(std::move(options)) {}

    bool Run(Diagnostics& diagnostics);

    // "1.2.3" + 4 → "1_2_3_4"; empty when the version is not three numbers.
    static std::string ResourceVersionName(const std::string& gameVersion, int resourceVersion);
    static std::string MainVersionName(const std::string& gameVersion);
    // A list name is safe when it is relative, uses '/', and has no empty, "." or ".." part.
    static bool IsSafeName(const std::string& name);

    // Writes the version documents of a built server tree again for another address, into
    // outDir/version_*/ (the resource files stay where they are and are served from there).
    static bool WriteVersionDocumentsFor(const std::filesystem::path& serverDir,
                                         const std::string& serverUrl,
                                         const std::filesystem::path& outDir,
                                         Diagnostics& diagnostics);

    // Where the last run put the version list's files (server/{res}/{platform}/).
    std::filesystem::path ServerResourceFolder() const;
    const std::vector<VersionListEntry>& Entries() const { return m_Entries; }

private:
    struct Source {
        std::filesystem::path path;
        std::string group;  // "Base" or the picture's atlas name
        bool shipped = true;
        bool builtin = false;  // built into the application, not on the server
    };

    void CollectGenerated(Diagnostics& diagnostics);
    void CollectFonts(Diagnostics& diagnostics);
    void CollectTemplates();
    void CollectPictures(Diagnostics& diagnostics);
    void CheckSounds(Diagnostics& diagnostics);
    void Add(const std::string& name, const std::filesystem::path& path, const std::string& group,
             bool shipped, Diagnostics& diagnostics);
    bool WriteTree(const std::filesystem::path& root,
                   const std::map<std::string, std::string>& extra, bool server,
                   Diagnostics& diagnostics);
    std::string VersionListJson() const;

    PackOptions m_Options;
    std::map<std::string, Source> m_Sources;  // by asset path
    std::vector<VersionListEntry> m_Entries;
};

}  // namespace contentpack
