/*
 * Turns collected source files into two folder trees, one for the server and one to ship. Run
 * keeps a fixed order: the Collect methods fill m_Sources by asset name, CheckSounds reads that
 * map, and the version list and its compressed form are built before the version documents, which
 * store their lengths and checksums. WriteTree then writes each tree and deletes leftovers.
 * WriteVersionDocumentsFor works apart from this, on documents already on disk, and shares
 * SetServerAddress with Run.
 */
#include "contentpack/Packer.h"

#include <nlohmann/json.hpp>

#include <set>

#include "contentpack/CellParser.h"
#include "contentpack/ContentLayout.h"
#include "contentpack/FileUtil.h"
#include "contentpack/Hashing.h"
#include "contentpack/TableSet.h"

namespace contentpack {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kBaseGroup = "Base";

bool StartsWith(const std::string& text, const std::string& prefix) {
    // compare clamps the length to the text, so a text shorter than the prefix is unequal rather
    // than an error.
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Keeps empty parts, so the caller's count reflects the dots: "1..0" gives "1", "" and "0", and an
// empty version gives one empty part.
std::vector<std::string> SplitDots(const std::string& version) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t dot = version.find('.', start);
        parts.push_back(version.substr(start, dot == std::string::npos ? dot : dot - start));
        if (dot == std::string::npos) return parts;
        start = dot + 1;
    }
}

// The fields of the two version documents that name the server they come from.
void SetServerAddress(Json& build, Json& record, const std::string& base,
                      const std::string& mainVersion) {
    // The parts are joined without a separator, so base has to end in '/'. With main version
    // "1_0_0" the added part is "version_1_0_0/VersionInfo.json".
    const std::string recordUrl = base + "version_" + mainVersion + "/VersionInfo.json";
    build["mCheckVersionUrl"] = recordUrl;
    build["mCheckVersionIosUrl"] = recordUrl;
    build["mCheckVersionAndroidUrl"] = recordUrl;
    record["GameUpdateUrl"] = base;
    record["GameUpdateTestUrl"] = base;
}

}  // namespace

std::map<std::string, fs::path> PackOptions::DefaultSystemFonts() {
    // The game asks for two display fonts by name; DejaVu stands in for both, and the CJK
    // font is shipped as the fallback for Japanese and Chinese (face 0 of the collection).
    return {{"371-CAI978", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
            {"Berlin Sans FB Demi", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
            {"WenQuanYiMicroHei", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"}};
}

std::string Packer::MainVersionName(const std::string& gameVersion) {
    const auto parts = SplitDots(gameVersion);
    // Decides by the number of parts: "1.0.0" becomes "1_0_0", while "1.0" gives an empty name.
    if (parts.size() != 3) return {};
    return parts[0] + "_" + parts[1] + "_" + parts[2];
}

std::string Packer::ResourceVersionName(const std::string& gameVersion, int resourceVersion) {
    const std::string main = MainVersionName(gameVersion);
    // The empty name is passed on without a suffix, because Run recognizes a bad version by it.
    return main.empty() ? main : main + "_" + std::to_string(resourceVersion);
}

// Names are appended to a tree root, so one that could lead elsewhere is turned down. "a/../b"
// fails at its second part, "a//b" and "a/" at an empty one.
bool Packer::IsSafeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find(':') != std::string::npos) {
        return false;
    }
    size_t start = 0;
    while (true) {
        const size_t slash = name.find('/', start);
        const std::string part =
            name.substr(start, slash == std::string::npos ? slash : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

// With the default options this is server/1_0_0_1/Android below contentDir. It has to agree with
// resourcePrefix in Run, or the cleanup there would delete the files just written.
fs::path Packer::ServerResourceFolder() const {
    return m_Options.contentDir / "server" /
           ResourceVersionName(m_Options.gameVersion, m_Options.resourceVersion) /
           m_Options.platform;
}

void Packer::Add(const std::string& name, const fs::path& path, const std::string& group,
                 bool shipped, Diagnostics& diagnostics) {
    if (!IsSafeName(name)) {
        diagnostics.Error(path.string(), "unsafe resource name '" + name + "'");
        return;
    }
    // The builtin flag follows from the name alone, whichever Collect method supplied the file.
    Source source{path, group, shipped, StartsWith(name, ContentLayout::BuiltinFolder() + "/")};
    // emplace keeps the first source of a name. The same path arriving twice passes silently,
    // which CollectFonts relies on; a different path is a conflict.
    const auto [it, added] = m_Sources.emplace(name, source);
    if (!added && it->second.path != path) {
        diagnostics.Error(path.string(),
                          "'" + name + "' is also produced by " + it->second.path.string());
    }
}

void Packer::CollectGenerated(Diagnostics& diagnostics) {
    const fs::path gen = m_Options.contentDir / "gen";
    const fs::path data = gen / "data";
    // Collecting goes on after this error, so one run can report further problems; Run stops once
    // the collectors are done.
    if (!fs::exists(data / "tablegen.stamp")) {
        diagnostics.Error(data.string(), "no built data tables (run pictavo_tablegen first)");
    }
    // UI art and sounds are shipped whole; they belong to the "Base" group on the server.
    for (const char* folder : {"data", "ui", "sounds"}) {
        for (const auto& name : ListFilesRecursive(gen / folder)) {
            if (!StartsWith(name, "Assets/")) continue;  // stamps and manifests stay behind
            // The asset name drops the gen subfolder, so the three folders share one set of names
            // and a file present in two of them is reported by Add.
            Add(name, gen / folder / name, kBaseGroup, true, diagnostics);
        }
    }
}

void Packer::CollectFonts(Diagnostics& diagnostics) {
    const fs::path own = m_Options.assetsDir / "Fonts";
    for (const auto& [font, systemPath] : m_Options.systemFonts) {
        const fs::path authored = own / (font + ".ttf");
        // An authored font takes precedence over the system file of the same font name.
        const fs::path path = fs::exists(authored) ? authored : systemPath;
        if (!fs::exists(path)) {
            diagnostics.Error(path.string(), "font '" + font + "' not found");
            continue;
        }
        // The asset name ends in .ttf whatever the source is called, so a .ttc collection is also
        // packed under a .ttf name.
        Add(ContentLayout::FontsFolder() + "/" + font + ".ttf", path, kBaseGroup, true,
            diagnostics);
    }
    // Picks up authored fonts that systemFonts does not mention. Those chosen above come by again
    // with an equal path, which Add accepts.
    for (const auto& path : ListFiles(own, ".ttf")) {
        Add(ContentLayout::FontsFolder() + "/" + path.filename().string(), path, kBaseGroup, true,
            diagnostics);
    }
}

void Packer::CollectTemplates() {
    Diagnostics ignored;
    // Authored form and entity templates keep their folders under the resources root.
    for (const char* folder : {"Modules", "UI", "Entity", "Scenes"}) {
        const fs::path root = m_Options.assetsDir / folder;
        // A folder that does not exist lists as empty, so each of the four is optional.
        for (const auto& name : ListFilesRecursive(root)) {
            Add(ContentLayout::ResourcesRoot() + "/" + folder + "/" + name, root / name, kBaseGroup,
                true, ignored);
        }
    }
    const fs::path builtin = m_Options.assetsDir / "Builtin";
    for (const auto& name : ListFilesRecursive(builtin)) {
        // The BuiltinFolder prefix makes Add mark these files as builtin, which keeps them off the
        // version list and the server tree.
        Add(ContentLayout::BuiltinFolder() + "/" + name, builtin / name, kBaseGroup, true, ignored);
    }
}

void Packer::CollectPictures(Diagnostics& diagnostics) {
    Diagnostics tableDiagnostics;
    const auto tables = TableSet::Load(m_Options.assetsDir / "DataTables", tableDiagnostics);
    const fs::path root = m_Options.contentDir / "gen" / "pictures";
    for (const auto& name : ListFilesRecursive(root)) {
        if (!StartsWith(name, "Assets/")) continue;
        const std::string group = ContentLayout::PictureGroup(name);
        // A picture without a group joins the base group and is shipped. A grouped one is shipped
        // only if IsShippedPicture agrees; the server tree does not look at that flag.
        if (group.empty()) {
            Add(name, root / name, kBaseGroup, true, diagnostics);
            continue;
        }
        Add(name, root / name, group, ContentLayout::IsShippedPicture(group, tables), diagnostics);
    }
}

void Packer::CheckSounds(Diagnostics& diagnostics) {
    std::set<std::string> sounds;
    const std::string prefix = ContentLayout::SoundsFolder() + "/";
    for (const auto& [name, source] : m_Sources) {
        if (StartsWith(name, prefix) && name.size() > 4 && name.ends_with(".ogg")) {
            // Cuts the folder prefix and the four characters of ".ogg", so "a/b.ogg" below the
            // sounds folder becomes "a/b".
            sounds.insert(name.substr(prefix.size(), name.size() - prefix.size() - 4));
        }
    }
    if (sounds.empty()) return;  // no sounds built in this configuration
    Diagnostics tableDiagnostics;
    const auto tables = TableSet::Load(m_Options.assetsDir / "DataTables", tableDiagnostics);
    tables.CheckReferences(diagnostics, sounds);
}

// The names in extra are relative to root and are written after the sources, so an extra replaces
// a source of the same name.
bool Packer::WriteTree(const fs::path& root, const std::map<std::string, std::string>& extra,
                       bool server, Diagnostics& diagnostics) {
    std::set<std::string> wanted;
    bool ok = true;
    for (const auto& [name, source] : m_Sources) {
        // The server tree takes every source that is not builtin, shipped or not; the other tree
        // takes every shipped one, builtin included.
        if (server ? source.builtin : !source.shipped) continue;
        // Recorded before the read, so a source that cannot be read now does not cost the tree its
        // earlier copy.
        wanted.insert(name);
        const auto content = ReadFile(source.path);
        if (!content) {
            diagnostics.Error(source.path.string(), "cannot be read");
            ok = false;
            continue;
        }
        ok &= WriteFileIfChanged(root / name, *content, diagnostics);
    }
    for (const auto& [name, content] : extra) {
        wanted.insert(name);
        ok &= WriteFileIfChanged(root / name, content, diagnostics);
    }
    // Files left from an earlier run (a picture no longer generated ...) go away.
    for (const auto& name : ListFilesRecursive(root)) {
        // Both sides spell names relative to root with '/', which this comparison depends on.
        if (!wanted.contains(name)) fs::remove(root / name);
    }
    return ok;
}

// Needs m_Entries filled. They follow the sorted order of m_Sources and ordered_json keeps the
// member order, so equal input gives equal bytes and an unchanged checksum.
std::string Packer::VersionListJson() const {
    Json list;
    list["format"] = "pictavo-version-list";
    list["version"] = 1;
    list["internalResourceVersion"] = m_Options.resourceVersion;
    list["files"] = Json::array();
    for (const auto& entry : m_Entries) {
        list["files"].push_back({{"name", entry.name},
                                 {"group", entry.group},
                                 {"length", entry.length},
                                 {"hash", entry.hash}});
    }
    return list.dump(1) + "\n";
}

bool Packer::Run(Diagnostics& diagnostics) {
    // Clearing both lets the same Packer run again without mixing in names or entries from the
    // previous run.
    m_Sources.clear();
    m_Entries.clear();
    const std::string resourceVersion =
        ResourceVersionName(m_Options.gameVersion, m_Options.resourceVersion);
    // Checked before anything is collected or written, since the name becomes a folder of the
    // server tree.
    if (resourceVersion.empty()) {
        diagnostics.Error("pack", "game version '" + m_Options.gameVersion +
                                      "' must be three numbers like 1.0.0");
        return false;
    }
    CollectGenerated(diagnostics);
    CollectFonts(diagnostics);
    CollectTemplates();
    CollectPictures(diagnostics);
    CheckSounds(diagnostics);
    // With an error nothing has been written yet, so the trees of the previous run stay as they
    // were.
    if (diagnostics.HasErrors()) return false;

    for (const auto& [name, source] : m_Sources) {
        // The same test as in WriteTree for the server, so the list and that tree hold the same
        // resources, including pictures that are not shipped.
        if (source.builtin) continue;
        const auto content = ReadFile(source.path);
        if (!content) {
            diagnostics.Error(source.path.string(), "cannot be read");
            return false;
        }
        m_Entries.push_back({name, source.group, static_cast<std::int64_t>(content->size()),
                             Hashing::Crc32Hex(*content)});
    }
    const std::string list = VersionListJson();
    const std::string zipped = Hashing::Gzip(list);

    const std::string base = m_Options.serverUrl;
    const std::string mainVersion = MainVersionName(m_Options.gameVersion);
    Json build;
    build["mGameVersion"] = m_Options.gameVersion;
    build["mInternalGameVersion"] = m_Options.internalGameVersion;
    build["mNewVersion"] = "";
    build["mResourceVersionName"] = resourceVersion;
    // The empty address fields hold their place: ordered_json keeps insertion order, and
    // SetServerAddress later overwrites the values without moving the keys.
    build["mCheckVersionUrl"] = "";
    build["mCheckVersionIosUrl"] = "";
    build["mCheckVersionAndroidUrl"] = "";
    build["mStandaloneAppUrl"] = m_Options.appUrl;
    build["mIosAppUrl"] = "";
    build["mStronger"] = 0;
    build["mShenhe"] = 0;
    build["mAndroidAppUrl"] = "";
    build["mEND_OF_JSON"] = "";
    Json record;
    record["ForceGameUpdate"] = false;
    record["LatestGameVersion"] = m_Options.gameVersion;
    record["InternalGameVersion"] = std::to_string(m_Options.internalGameVersion);
    record["InternalResourceVersion"] = m_Options.resourceVersion;
    record["GameUpdateUrl"] = "";
    record["GameUpdateTestUrl"] = "";
    // Lengths and checksums come from the very strings written below; changing list or zipped
    // after this point would make the record disagree with the files.
    record["VersionListLength"] = static_cast<std::int64_t>(list.size());
    record["VersionListHashCode"] = Hashing::Crc32(list);
    record["VersionListZipLength"] = static_cast<std::int64_t>(zipped.size());
    record["VersionListZipHashCode"] = Hashing::Crc32(zipped);
    SetServerAddress(build, record, base, mainVersion);
    // Copies build into both members, so it has to follow SetServerAddress to carry the addresses.
    const Json document = {{"release", build}, {"debug", build}};

    // For example "1_0_0_1/Android/"; the closing '/' keeps a folder such as "Android2" from
    // matching in the cleanup.
    const std::string resourcePrefix = resourceVersion + "/" + m_Options.platform + "/";
    std::map<std::string, std::string> serverExtra = {
        {"version_" + mainVersion + "/versionInfo.txt", document.dump(2) + "\n"},
        {"version_" + mainVersion + "/VersionInfo.json", record.dump(2) + "\n"},
    };
    // The server tree keeps resource files under {resource version}/{platform}/; written
    // through the same tree writer by giving it that folder as root.
    bool ok =
        WriteTree(ServerResourceFolder(),
                  {{"versionlist.json", list}, {"versionlist.json.gz", zipped}}, true, diagnostics);
    const fs::path server = m_Options.contentDir / "server";
    for (const auto& [name, content] : serverExtra) {
        ok &= WriteFileIfChanged(server / name, content, diagnostics);
    }
    // Only the current resource version and version documents stay on the server tree.
    for (const auto& name : ListFilesRecursive(server)) {
        // Files under resourcePrefix are skipped because WriteTree has already removed the stale
        // ones there.
        if (!serverExtra.contains(name) && !StartsWith(name, resourcePrefix))
            fs::remove(server / name);
    }
    const std::string builtin = ContentLayout::BuiltinFolder() + "/";
    // The shipped tree carries the version list the built-in record describes: a first
    // start without the content server reads it from there.
    ok &= WriteTree(m_Options.contentDir / "resources",
                    {{builtin + "BuildInfo.json", build.dump(2) + "\n"},
                     {builtin + "VersionInfo.json", record.dump(2) + "\n"},
                     {"versionlist.json", list},
                     {"versionlist.json.gz", zipped}},
                    false, diagnostics);
    return ok;
}

bool Packer::WriteVersionDocumentsFor(const fs::path& serverDir, const std::string& serverUrl,
                                      const fs::path& outDir, Diagnostics& diagnostics) {
    std::error_code ec;
    int written = 0;
    for (const auto& entry : fs::directory_iterator(serverDir, ec)) {
        const std::string folder = entry.path().filename().string();
        // Other entries, such as the resource version folders, are passed over without a message.
        if (!entry.is_directory() || !StartsWith(folder, "version_")) continue;
        const auto documentText = ReadFile(entry.path() / "versionInfo.txt");
        const auto recordText = ReadFile(entry.path() / "VersionInfo.json");
        if (!documentText || !recordText) {
            diagnostics.Error(entry.path().string(), "lacks versionInfo.txt or VersionInfo.json");
            continue;
        }
        // With exceptions turned off, text that does not parse gives a discarded value, which is
        // not an object, so the test below catches it.
        Json document = Json::parse(*documentText, nullptr, false);
        Json record = Json::parse(*recordText, nullptr, false);
        if (!document.is_object() || !record.is_object() || !document.contains("release") ||
            !document.contains("debug")) {
            diagnostics.Error(entry.path().string(), "holds version documents that do not parse");
            continue;
        }
        // "version_1_0_0" leaves "1_0_0", the form SetServerAddress puts into the address.
        const std::string mainVersion = folder.substr(std::string("version_").size());
        // Both members name the same server.
        for (const char* member : {"release", "debug"})
            SetServerAddress(document[member], record, serverUrl, mainVersion);
        const fs::path out = outDir / folder;
        // A folder counts only when both documents are in place; if the first write fails the
        // second is not tried.
        if (WriteFileIfChanged(out / "versionInfo.txt", document.dump(2) + "\n", diagnostics) &&
            WriteFileIfChanged(out / "VersionInfo.json", record.dump(2) + "\n", diagnostics)) {
            ++written;
        }
    }
    if (ec) diagnostics.Error(serverDir.string(), "cannot be read: " + ec.message());
    // The ec test keeps a folder that could not be read from also being reported as empty.
    if (written == 0 && !ec)
        diagnostics.Error(serverDir.string(), "has no version_* folder; build the content first");
    // One good folder is not enough: an error at another one still makes the result false.
    return written > 0 && !diagnostics.HasErrors();
}

}  // namespace contentpack
