/*
 * Turns a JSON version list into checked file records and back, and answers lookups by file name
 * and by group. Parse checks the header fields first, then each entry through ParseFile, and gives
 * up at the first fault, so a caller gets either a complete list or an error text. The constructor
 * then builds two maps from names and groups to positions in the file vector, which the lookups
 * read. Lists built directly through the constructor skip the checks that Parse makes.
 */
#include "framework/VersionList.h"

#include <nlohmann/json.hpp>

#include "engine/JsonRead.h"
#include "framework/FileHash.h"
#include "framework/ResourcePath.h"

namespace framework {

namespace {

using Json = nlohmann::ordered_json;

// The index counts from zero, so "file 2" in a message is the third entry of the array.
std::string FileError(std::string_view source, std::size_t index, std::string_view what) {
    return std::string(source) + ": file " + std::to_string(index) + " " + std::string(what);
}

// One entry of "files"; nullopt with `error` set when it is unusable.
std::optional<VersionList::File> ParseFile(const Json& entry, std::size_t index,
                                           std::string_view source, std::string& error) {
    if (!entry.is_object()) {
        error = FileError(source, index, "is not an object");
        return std::nullopt;
    }
    VersionList::File file;
    const auto name = entry.find("name");
    if (name == entry.end() || !name->is_string()) {
        error = FileError(source, index, "has no name");
        return std::nullopt;
    }
    file.name = name->get<std::string>();
    if (const auto why = ResourcePath::Validate(file.name)) {
        error = FileError(source, index, "has the invalid name '" + file.name + "': " + *why);
        return std::nullopt;
    }
    const auto group = entry.find("group");
    // The order of the tests matters: get<std::string>() throws on a value that is not a string,
    // so the type is checked first.
    if (group == entry.end() || !group->is_string() ||
        !VersionList::IsValidGroupName(group->get<std::string>())) {
        error = FileError(source, index, "('" + file.name + "') has no valid group");
        return std::nullopt;
    }
    file.group = group->get<std::string>();
    const auto length = entry.find("length");
    std::string why;
    // The type test turns away 12.0 and "12"; Number then has to fit the value into the 64-bit
    // field. Zero is a valid length, a negative one is not.
    if (length == entry.end() || !length->is_number_integer() ||
        !engine::JsonRead::Number(*length, file.length, why) || file.length < 0) {
        error = FileError(source, index, "('" + file.name + "') has no valid length");
        return std::nullopt;
    }
    const auto hash = entry.find("hash");
    // A missing hash, one that is not a string and one that FromHex rejects all end as nullopt, so
    // a single test below covers them.
    const auto value = (hash != entry.end() && hash->is_string())
                           ? FileHash::FromHex(hash->get<std::string>())
                           : std::nullopt;
    if (!value) {
        error = FileError(source, index, "('" + file.name + "') has no valid hash");
        return std::nullopt;
    }
    file.hash = *value;
    return file;
}

}  // namespace

VersionList::VersionList(int internalResourceVersion, std::vector<File> files)
    : m_InternalResourceVersion(internalResourceVersion), m_Files(std::move(files)) {
    BuildIndex();
}

std::optional<VersionList> VersionList::Parse(std::string_view json, std::string_view sourceName,
                                              std::string& error) {
    Json doc;
    std::string parseError;
    const std::string source(sourceName);
    if (!engine::JsonRead::Parse(json, doc, parseError)) {
        error = source + ": not a JSON object (" + parseError + ")";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = source + ": not a JSON object";
        return std::nullopt;
    }
    const auto format = doc.find("format");
    if (format == doc.end() || !format->is_string() ||
        format->get_ref<const std::string&>() != kFormat) {
        error = source + ": not a version list (format is not \"" + std::string(kFormat) + "\")";
        return std::nullopt;
    }
    const auto version = doc.find("version");
    int versionNumber = 0;
    int resourceVersion = 0;
    std::string why;
    // The version must match exactly; a list with any other number is refused rather than read in
    // part.
    if (version == doc.end() || !version->is_number_integer() ||
        !engine::JsonRead::Number(*version, versionNumber, why) ||
        versionNumber != kFormatVersion) {
        error = source + ": unsupported version list version";
        return std::nullopt;
    }
    const auto resVersion = doc.find("internalResourceVersion");
    if (resVersion == doc.end() || !resVersion->is_number_integer() ||
        !engine::JsonRead::Number(*resVersion, resourceVersion, why)) {
        error = source + ": no internalResourceVersion" + (why.empty() ? "" : " (" + why + ")");
        return std::nullopt;
    }
    const auto files = doc.find("files");
    if (files == doc.end() || !files->is_array()) {
        error = source + ": no files array";
        return std::nullopt;
    }
    std::vector<File> parsed;
    parsed.reserve(files->size());
    // The name index can hold one file per name, so a repeat is an error. If entries 0 and 4 share
    // a name, the message blames file 4. Names are compared byte by byte, so "A.png" and "a.png"
    // are different files.
    std::map<std::string, std::size_t, std::less<>> seen;
    for (std::size_t i = 0; i < files->size(); ++i) {
        auto file = ParseFile((*files)[i], i, source, error);
        if (!file) return std::nullopt;
        if (!seen.emplace(file->name, i).second) {
            error = FileError(source, i, "repeats the name '" + file->name + "'");
            return std::nullopt;
        }
        // The map has its own copy of the name, so the entry can be moved from here.
        parsed.push_back(std::move(*file));
    }
    return VersionList(resourceVersion, std::move(parsed));
}

// The ordered JSON type keeps keys in the order they are set, so equal lists give equal text. dump
// indents with one tab per level and throws if a string is not valid UTF-8.
std::string VersionList::ToJson() const {
    Json doc;
    doc["format"] = kFormat;
    doc["version"] = kFormatVersion;
    doc["internalResourceVersion"] = m_InternalResourceVersion;
    Json files = Json::array();
    for (const File& f : m_Files) {
        files.push_back({{"name", f.name},
                         {"group", f.group},
                         {"length", f.length},
                         {"hash", FileHash::ToHex(f.hash)}});
    }
    doc["files"] = std::move(files);
    return doc.dump(1, '\t') + "\n";
}

bool VersionList::IsValidGroupName(std::string_view name) {
    if (name.empty() || name.size() > 128) return false;
    for (const char c : name) {
        // Plain range tests do not depend on the locale, and the bytes of non-ASCII letters fail
        // them.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    // Both pass the character test but mean the current and the parent directory in a path. "..."
    // and "a..b" remain valid.
    return name != "." && name != "..";
}

// The result points into m_Files, so it lasts only as long as this list lives and is not assigned
// to.
const VersionList::File* VersionList::FindFile(std::string_view name) const {
    const auto it = m_ByName.find(name);
    return it == m_ByName.end() ? nullptr : &m_Files[it->second];
}

bool VersionList::HasGroup(std::string_view group) const {
    return m_ByGroup.contains(group);
}

std::vector<std::string> VersionList::GroupNames() const {
    std::vector<std::string> names;
    names.reserve(m_ByGroup.size());
    // The map sorts by bytes, not by number: "GameStage_12" comes before "GameStage_2".
    for (const auto& [name, files] : m_ByGroup) names.push_back(name);
    return names;
}

std::vector<const VersionList::File*> VersionList::GroupFiles(std::string_view group) const {
    std::vector<const File*> files;
    const auto it = m_ByGroup.find(group);
    if (it == m_ByGroup.end()) return files;
    files.reserve(it->second.size());
    for (const std::size_t i : it->second) files.push_back(&m_Files[i]);
    return files;
}

// The maps store positions instead of pointers, so they still fit after the list is copied or
// moved. With a repeated name, emplace keeps the first position, while the group entry lists both.
void VersionList::BuildIndex() {
    m_ByName.clear();
    m_ByGroup.clear();
    for (std::size_t i = 0; i < m_Files.size(); ++i) {
        m_ByName.emplace(m_Files[i].name, i);
        m_ByGroup[m_Files[i].group].push_back(i);
    }
}

}  // namespace framework
