/*
 * Keeps a map of file entries in memory and mirrors it to a JSON file. m_Mutex guards the map and
 * the change counter, while m_SaveMutex lets one writer at a time produce the file; where both are
 * held, m_SaveMutex is taken first. Every change raises m_Changes, and m_SavedChanges tells how
 * far the file has caught up, which lets SetAndSave skip a write another thread has already done.
 * Stage and Commit split a save in two and hold m_SaveMutex in between through m_Staged.
 */
#include "framework/DownloadRecord.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/Log.h"
#include "framework/AtomicFile.h"
#include "framework/FileHash.h"
#include "framework/ResourcePath.h"
#include "framework/VersionList.h"

namespace framework {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::optional<std::map<std::string, DownloadRecord::Entry, std::less<>>> DownloadRecord::Parse(
    std::string_view json, std::string& error) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // and is reported through `error`.
    const Json doc = Json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    if (doc.value("format", std::string()) != kFormat) {
        error = "not a download record";
        return std::nullopt;
    }
    const auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer() ||
        version->get<int>() != kFormatVersion) {
        error = "unsupported download record version";
        return std::nullopt;
    }
    const auto files = doc.find("files");
    if (files == doc.end() || !files->is_array()) {
        error = "no files array";
        return std::nullopt;
    }
    std::map<std::string, Entry, std::less<>> entries;
    for (std::size_t i = 0; i < files->size(); ++i) {
        const Json& f = (*files)[i];
        // Error texts use the zero-based position in the array, so "file 0" is the first entry.
        const std::string at = "file " + std::to_string(i);
        if (!f.is_object()) {
            error = at + " is not an object";
            return std::nullopt;
        }
        const auto name = f.find("name");
        const auto group = f.find("group");
        const auto length = f.find("length");
        const auto hash = f.find("hash");
        if (name == f.end() || !name->is_string() ||
            !ResourcePath::IsValid(name->get<std::string>())) {
            error = at + " has no valid name";
            return std::nullopt;
        }
        if (group == f.end() || !group->is_string() ||
            !VersionList::IsValidGroupName(group->get<std::string>())) {
            error = at + " has no valid group";
            return std::nullopt;
        }
        // Only JSON integers pass: 12 is accepted, while 12.0, "12" and -1 are refused.
        if (length == f.end() || !length->is_number_integer() || length->get<std::int64_t>() < 0) {
            error = at + " has no valid length";
            return std::nullopt;
        }
        // A missing hash, one that is not a string and one that FromHex rejects all end as
        // nullopt, so a single check below covers the three.
        const auto parsedHash = hash != f.end() && hash->is_string()
                                    ? FileHash::FromHex(hash->get<std::string>())
                                    : std::nullopt;
        if (!parsedHash) {
            error = at + " has no valid hash";
            return std::nullopt;
        }
        // Should a name occur twice, the later entry replaces the earlier one.
        entries[name->get<std::string>()] = {group->get<std::string>(), length->get<std::int64_t>(),
                                             *parsedHash};
    }
    return entries;
}

std::string DownloadRecord::ToJson() const {
    std::lock_guard lock(m_Mutex);
    return ToJson(m_Entries);
}

// Takes no lock and touches no member, so Stage can call it with m_Mutex held; the overload
// without arguments would lock that mutex a second time. Files come out sorted by name, so equal
// entries give equal text.
std::string DownloadRecord::ToJson(const std::map<std::string, Entry, std::less<>>& entries) {
    Json files = Json::array();
    for (const auto& [name, e] : entries) {
        files.push_back({{"name", name},
                         {"group", e.group},
                         {"length", e.length},
                         {"hash", FileHash::ToHex(e.hash)}});
    }
    Json doc;
    doc["format"] = kFormat;
    doc["version"] = kFormatVersion;
    doc["files"] = std::move(files);
    return doc.dump(1, '\t') + "\n";
}

void DownloadRecord::Load() {
    std::lock_guard lock(m_Mutex);
    // Cleared first, so every way out of this method except a successful parse leaves an empty
    // record.
    m_Entries.clear();
    std::error_code ec;
    // With an error code, exists returns false instead of throwing, so a path that can't be
    // examined counts as a missing file.
    if (m_File.empty() || !fs::exists(m_File, ec)) return;
    std::ifstream in(m_File, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    // A stream that failed while reading is not parsed, as its text may be incomplete. It takes
    // the same path as a malformed file.
    if (!in.bad()) {
        if (auto entries = Parse(text.str(), error)) {
            m_Entries = std::move(*entries);
            return;
        }
    } else {
        error = "can not be read";
    }
    const fs::path aside = fs::path(m_File).concat(".bad");
    fs::rename(m_File, aside, ec);
    engine::Log::Error("The download record '" + m_File.string() + "' is unusable (" + error +
                       "); it is kept as '" + aside.filename().string() +
                       "' and downloaded files are checked again before use.");
}

// The caller must hold m_SaveMutex and must not hold m_Mutex, which is locked twice in here.
// Without a file path the record lives in memory only, and saving counts as done.
bool DownloadRecord::SaveLocked() {
    if (m_File.empty()) return true;
    std::uint64_t covers = 0;
    {
        std::lock_guard lock(m_Mutex);
        // Read before the text is made, so the count can be too low but not too high. If it reads
        // 5 and another thread makes change 6 before ToJson runs, the file holds 6 but claims 5,
        // and the only cost is one extra write.
        covers = m_Changes;
    }
    // Holds every change up to `covers` (and perhaps later ones, which save again).
    const std::string json = ToJson();
    std::string error;
    if (!AtomicFile::Write(m_File, json, error)) {
        engine::Log::Error("Can not save the download record: " + error + ".");
        return false;
    }
    m_SavedChanges = std::max(m_SavedChanges, covers);
    return true;
}

std::optional<fs::path> DownloadRecord::Stage(const Entries& entries) {
    if (m_File.empty()) return std::nullopt;
    // A local lock at first: if the write fails, returning releases it and nothing stays staged.
    std::unique_lock save(m_SaveMutex);
    std::string json;
    {
        std::lock_guard lock(m_Mutex);
        // The additions go into a copy, so Vouches and Find don't see the new entries until
        // Commit. m_StagedCovers is taken under the same lock and so matches that copy exactly.
        auto next = m_Entries;
        for (const auto& [name, entry] : entries) next[name] = entry;
        json = ToJson(next);
        m_StagedCovers = m_Changes;
    }
    std::string error;
    if (!AtomicFile::WriteUnflushed(m_File, json, error)) {
        engine::Log::Error("Can not save the download record: " + error + ".");
        return std::nullopt;
    }
    // Hands the held lock to the member, which also marks that a staged write exists. Until Commit
    // or Abandon, saves from other threads wait, and this thread must not call Save, SetAndSave or
    // Stage, since the mutex is not recursive.
    m_Staged = std::move(save);
    return AtomicFile::TemporaryOf(m_File);
}

// Needs a successful Stage before it and the same entries that Stage was given, as they are added
// to memory here while the file was written from the earlier list. The entries stay in memory even
// when the replace fails; m_SavedChanges then lags behind, so the next SetAndSave writes them out.
bool DownloadRecord::Commit(const Entries& entries) {
    if (!m_Staged.owns_lock()) return false;
    std::uint64_t changes = 0;
    {
        std::lock_guard lock(m_Mutex);
        for (const auto& [name, entry] : entries) m_Entries[name] = entry;
        changes = ++m_Changes;
    }
    std::string error;
    const bool replaced = AtomicFile::Replace(m_File, error);
    if (replaced) {
        // Changes made by others since the file was written are not in it; they save again.
        m_SavedChanges = std::max(m_SavedChanges,
                                  changes == m_StagedCovers + 1 ? changes : m_StagedCovers);
    } else {
        engine::Log::Error("Can not save the download record: " + error + ".");
    }
    // The unlock has to come first: release only lets go of the mutex pointer and would leave the
    // mutex locked for good.
    m_Staged.unlock();
    m_Staged.release();
    return replaced;
}

void DownloadRecord::Abandon() {
    // Does nothing when no write is staged, so it may follow a failed Stage or a finished Commit.
    if (!m_Staged.owns_lock()) return;
    AtomicFile::Discard(m_File);
    m_Staged.unlock();
    m_Staged.release();
}

bool DownloadRecord::Save() {
    std::lock_guard save(m_SaveMutex);
    return SaveLocked();
}

bool DownloadRecord::Vouches(std::string_view name, std::int64_t length, std::uint32_t hash) const {
    std::lock_guard lock(m_Mutex);
    const auto it = m_Entries.find(name);
    return it != m_Entries.end() && it->second.length == length && it->second.hash == hash;
}

// Returns a copy, because a reference into the map could be changed by another thread once the
// lock is gone.
std::optional<DownloadRecord::Entry> DownloadRecord::Find(std::string_view name) const {
    std::lock_guard lock(m_Mutex);
    const auto it = m_Entries.find(name);
    if (it == m_Entries.end()) return std::nullopt;
    return it->second;
}

// Changes memory only. The entry reaches the file with the next save, whichever thread makes it.
void DownloadRecord::Set(const std::string& name, Entry entry) {
    std::lock_guard lock(m_Mutex);
    m_Entries[name] = std::move(entry);
    ++m_Changes;
}

bool DownloadRecord::SetAndSave(const std::string& name, Entry entry) {
    std::uint64_t change = 0;
    {
        // This lock must be released before m_SaveMutex is taken. A saving thread holds
        // m_SaveMutex and then wants m_Mutex, so holding both here in the opposite order could
        // deadlock.
        std::lock_guard lock(m_Mutex);
        m_Entries[name] = std::move(entry);
        change = ++m_Changes;
    }
    // Several files arriving at once share one write: a save that began after this entry
    // was set holds it, and then this one is on the disk already.
    std::lock_guard save(m_SaveMutex);
    // Suppose two threads set changes 7 and 8 and the first one's save covers 8. The second then
    // gets the lock, sees 8 >= 8 and returns without writing.
    if (m_SavedChanges >= change) return true;
    return SaveLocked();
}

// Doesn't write the file, so the caller has to call Save to make the removal last. Names that
// aren't in the record are passed over and don't raise the change counter.
bool DownloadRecord::Remove(const std::vector<std::string>& names) {
    std::lock_guard lock(m_Mutex);
    bool any = false;
    for (const auto& name : names) {
        if (const auto it = m_Entries.find(name); it != m_Entries.end()) {
            m_Entries.erase(it);
            ++m_Changes;
            any = true;
        }
    }
    return any;
}

// Hands back a sorted snapshot, so the caller can walk it and call Remove or Set without holding a
// lock.
std::vector<std::string> DownloadRecord::Names() const {
    std::lock_guard lock(m_Mutex);
    std::vector<std::string> names;
    names.reserve(m_Entries.size());
    for (const auto& [name, e] : m_Entries) names.push_back(name);
    return names;
}

std::size_t DownloadRecord::Size() const {
    std::lock_guard lock(m_Mutex);
    return m_Entries.size();
}

}  // namespace framework
