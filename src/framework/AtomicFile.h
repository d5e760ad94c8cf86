#pragma once
// Durable whole-file writes for small bookkeeping files (the version list, the download
// record): the bytes go to a temporary file beside the target, are flushed to the device,
// and the temporary file is renamed over the target, so a reader sees either the old or
// the new file, never a torn one, even after a crash or a power cut.

#include <filesystem>
#include <string>
#include <string_view>

namespace framework {

class AtomicFile {
public:
    AtomicFile() = delete;

    // False with `error` set when any step fails; the old file is then left as it was.
    static bool Write(const std::filesystem::path& target, std::string_view bytes,
                      std::string& error);
    // Flushes a file's data to the device; false when it cannot be opened or flushed.
    static bool SyncFile(int fd);
    // Makes renames and creations inside a folder durable.
    static void SyncFolder(const std::filesystem::path& folder);
};

}  // namespace framework
