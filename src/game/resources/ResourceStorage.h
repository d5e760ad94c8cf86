#pragma once
// What the downloaded picture packs take on the device: the picture groups of the version
// list by kind (stages with their list icons, daily pictures, albums with their covers),
// how many bytes of each are in the download cache and how many are still missing. A scan
// reads a snapshot taken on the main thread and stats files, so it runs on a worker
// thread; so does removing files.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace framework {
class ResourceComponent;
}

namespace game {

enum class PackKind { Stage, Daily, Album };
inline constexpr int PackKindCount = 3;

// One picture group as found on disk.
struct PackState {
    std::string group;
    PackKind kind = PackKind::Stage;
    // Downloaded files present in the cache folder, and their bytes.
    std::vector<std::filesystem::path> cachedFiles;
    std::int64_t cachedBytes = 0;
    // Bytes of the files that have no good copy anywhere (to download).
    std::int64_t missingBytes = 0;
    // Some file of the group comes with the application.
    bool shipped = false;
};

// The result of one scan.
struct StorageScan {
    std::vector<PackState> packs;  // download order: stages, daily pictures, albums

    std::int64_t KindBytes(PackKind kind) const;
    // Packs of the kind with a downloaded file.
    int KindPacks(PackKind kind) const;
    std::int64_t TotalBytes() const;
    std::int64_t MissingBytes() const;
};

class ResourceStorage {
public:
    // What a scan reads, copied on the main thread.
    struct Snapshot {
        struct File {
            std::string name;
            std::string group;
            std::int64_t length = 0;
        };
        std::vector<File> files;  // picture groups only
        std::filesystem::path shippedRoot;
        std::filesystem::path cacheRoot;
    };

    // The kind of a picture group; nullopt for "Base" and anything else.
    static std::optional<PackKind> KindOf(const std::string& group);
    // Empty in package mode or without a version list: then nothing is downloadable.
    static Snapshot Take(const framework::ResourceComponent& resources);
    // Worker thread.
    static StorageScan Scan(const Snapshot& snapshot);
    // Worker thread: removes the files, returns the bytes freed.
    static std::int64_t Remove(const std::vector<std::filesystem::path>& files);

    // Main thread: the groups a cleanup keeps whatever the player asks: the picture on the
    // board, the next stage to play with its list icons, today's daily picture.
    static std::set<std::string> ProtectedGroups();
    // The groups a cleanup of `kind` (nullopt: every kind) deletes: those with downloaded
    // files, not shipped, not protected.
    static std::vector<std::string> Deletable(const StorageScan& scan, std::optional<PackKind> kind,
                                              const std::set<std::string>& keep);
    // "0 B", "640 KB", "12.3 MB", "1.20 GB"; `units` names the four units in the player's
    // language, separated by spaces ("Б КБ МБ ГБ"); anything else keeps B, KB, MB, GB.
    static std::string FormatSize(std::int64_t bytes, std::string_view units = {});
};

}  // namespace game
