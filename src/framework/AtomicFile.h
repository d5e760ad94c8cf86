#pragma once
// Durable whole-file writes for small bookkeeping files (the version list, the download
// record): the bytes go to a temporary file beside the target, are flushed to the device,
// and the temporary file is renamed over the target, so a reader sees either the old or
// the new file, never a torn one, even after a crash or a power cut. Also the flushes that
// make many downloaded files durable at once.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

class AtomicFile {
public:
    AtomicFile() = delete;

    // False with `error` set when any step fails; the old file is then left as it was.
    static bool Write(const std::filesystem::path& target, std::string_view bytes,
                      std::string& error);
    // The same in two steps, for a writer that makes the new contents durable together
    // with other paths (one SyncPaths for all): WriteUnflushed leaves `bytes` in the
    // temporary file TemporaryOf(target) without flushing it; once that file is durable,
    // Replace moves it over the target. The rename is not waited for: until it reaches the
    // device, the old file stands. Discard removes a temporary file that is not wanted.
    static std::filesystem::path TemporaryOf(const std::filesystem::path& target);
    static bool WriteUnflushed(const std::filesystem::path& target, std::string_view bytes,
                               std::string& error);
    static bool Replace(const std::filesystem::path& target, std::string& error);
    static void Discard(const std::filesystem::path& target);
    // Flushes a file's data to the device; false when it cannot be flushed.
    static bool SyncFile(int fd);
    // Makes renames and creations inside a folder durable.
    static void SyncFolder(const std::filesystem::path& folder);
    // Makes the bytes of every listed file and the entries of every listed folder durable.
    // More than three paths on a local Linux file system that commits everything in one go
    // (ext4, xfs, btrfs, f2fs) cost one flush of that file system (syncfs) instead of one
    // flush each; anything else is flushed path by path. False with `error` naming the path or
    // file system that could not be flushed.
    static bool SyncPaths(const std::vector<std::filesystem::path>& paths, std::string& error);

    // Tests watch the order in which paths become durable: the observer hears every path
    // right after it was flushed (for a file system flush, each listed path on it). One
    // observer at a time; an empty function removes it.
    using SyncObserver = std::function<void(const std::filesystem::path&)>;
    static void SetSyncObserver(SyncObserver observer);
};

}  // namespace framework
