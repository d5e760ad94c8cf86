#pragma once
// The on-device record of downloaded resource files: for every file the downloader brought
// into the cache folder, its group, length and CRC-32 as verified when it arrived. The
// resource manager counts a cached file as present only when the record vouches for the
// bytes the version list asks for, so a torn, stale or foreign file is never loaded.
// Kept as a small JSON file in the cache folder, rewritten atomically after every change.
// Thread-safe: the download worker adds entries while the main thread asks.

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace framework {

class DownloadRecord {
public:
    struct Entry {
        std::string group;
        std::int64_t length = 0;
        std::uint32_t hash = 0;
    };

    static constexpr std::string_view kFormat = "pictavo-download-record";
    static constexpr int kFormatVersion = 1;
    static constexpr std::string_view kFileName = "downloads.json";

    DownloadRecord() = default;
    explicit DownloadRecord(std::filesystem::path file) : m_File(std::move(file)) {}

    // Reads the file. A missing file is an empty record. A malformed one is logged, moved
    // aside as "<name>.bad" for inspection and replaced by an empty record: the files it
    // named are then checked again (by hash) before they count, so nothing is lost.
    void Load();
    // Writes the record atomically; false (logged) when the disk refuses.
    bool Save();

    // Whether the record vouches for exactly this length and hash.
    bool Vouches(std::string_view name, std::int64_t length, std::uint32_t hash) const;
    std::optional<Entry> Find(std::string_view name) const;
    void Set(const std::string& name, Entry entry);
    // Adds an entry and saves in one step (the downloader's "file arrived").
    bool SetAndSave(const std::string& name, Entry entry);
    // Saving in two steps, for a writer that flushes the record together with the files it
    // names: Stage writes what the record holds with `entries` added into its temporary
    // file, not yet flushed, and returns that file (nullopt, logged, when the disk refuses).
    // Once the caller has made that file durable, Commit adds the entries and moves the file
    // into place; until the rename reaches the device the previous record stands, which
    // names fewer files, never wrong ones. Abandon drops a staged write. The save lock is
    // held from Stage to Commit or Abandon, which the same thread calls.
    using Entries = std::vector<std::pair<std::string, Entry>>;
    std::optional<std::filesystem::path> Stage(const Entries& entries);
    bool Commit(const Entries& entries);
    void Abandon();
    // Removes the entries; true when any was there.
    bool Remove(const std::vector<std::string>& names);
    std::vector<std::string> Names() const;
    std::size_t Size() const;

    const std::filesystem::path& File() const { return m_File; }

    std::string ToJson() const;
    static std::string ToJson(const std::map<std::string, Entry, std::less<>>& entries);
    // nullopt with `error` set for anything but a well-formed record.
    static std::optional<std::map<std::string, Entry, std::less<>>> Parse(std::string_view json,
                                                                          std::string& error);

private:
    bool SaveLocked();

    std::filesystem::path m_File;
    mutable std::mutex m_Mutex;
    std::mutex m_SaveMutex;  // one writer of the file at a time
    std::map<std::string, Entry, std::less<>> m_Entries;
    std::uint64_t m_Changes = 0;       // every change counts; guarded by m_Mutex
    std::uint64_t m_SavedChanges = 0;  // changes the file holds; guarded by m_SaveMutex
    std::unique_lock<std::mutex> m_Staged;  // m_SaveMutex, from Stage to Commit or Abandon
    std::uint64_t m_StagedCovers = 0;       // m_Changes when the staged file was written
};

}  // namespace framework
