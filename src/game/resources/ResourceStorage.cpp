/*
 * Compares the picture files of the version list with the files on disk and works out what is
 * cached, what is missing and what a cleanup may delete. Take copies the list and both root
 * folders into a Snapshot, and Scan then works from that copy and the file system alone, folding
 * files into one PackState per group. Deletable filters that result against the names from
 * ProtectedGroups, and Remove deletes the paths it is handed. Sizes are the only test of a file
 * here; contents are not read.
 */
#include "game/resources/ResourceStorage.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <system_error>

#include "framework/ResourceComponent.h"
#include "framework/ResourcePath.h"
#include "framework/VersionList.h"
#include "game/app/GameEntry.h"
#include "game/gameplay/GameService.h"
#include "game/ui/UIExtension.h"
#include "game/util/QKTimeUtils.h"

namespace game {

namespace fs = std::filesystem;

namespace {

// A text shorter than the prefix compares as unequal, so it needs no length check.
bool StartsWith(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// "GameStage_9" before "GameStage_10": numbers compare by value.
bool NaturalLess(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const bool digitA = std::isdigit(static_cast<unsigned char>(a[i])) != 0;
        const bool digitB = std::isdigit(static_cast<unsigned char>(b[j])) != 0;
        if (digitA && digitB) {
            std::size_t endA = i;
            std::size_t endB = j;
            while (endA < a.size() && std::isdigit(static_cast<unsigned char>(a[endA]))) ++endA;
            while (endB < b.size() && std::isdigit(static_cast<unsigned char>(b[endB]))) ++endB;
            // The digit runs are compared as text, so a long number cannot overflow. Without
            // leading zeros the longer run is the larger number: "9" has one digit and "10" has
            // two, so 9 comes first.
            const std::string numA = a.substr(i, endA - i);
            const std::string numB = b.substr(j, endB - j);
            if (numA.size() != numB.size()) return numA.size() < numB.size();
            if (numA != numB) return numA < numB;
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j]) return a[i] < b[j];
        ++i;
        ++j;
    }
    // One name has run out here, and the one with less left sorts first. Equal names give false
    // both ways, as std::sort requires.
    return a.size() - i < b.size() - j;
}

// Gives -1 for a path that is absent, not a regular file or unreadable, which keeps an empty file
// (0) apart from no file.
std::int64_t SizeOf(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return -1;
    const auto size = fs::file_size(file, ec);
    return ec ? -1 : static_cast<std::int64_t>(size);
}

}  // namespace

std::int64_t StorageScan::KindBytes(PackKind kind) const {
    std::int64_t bytes = 0;
    for (const auto& pack : packs)
        if (pack.kind == kind) bytes += pack.cachedBytes;
    return bytes;
}

int StorageScan::KindPacks(PackKind kind) const {
    return static_cast<int>(std::count_if(packs.begin(), packs.end(), [kind](const PackState& p) {
        return p.kind == kind && !p.cachedFiles.empty();
    }));
}

std::int64_t StorageScan::TotalBytes() const {
    std::int64_t bytes = 0;
    for (const auto& pack : packs) bytes += pack.cachedBytes;
    return bytes;
}

std::int64_t StorageScan::MissingBytes() const {
    std::int64_t bytes = 0;
    for (const auto& pack : packs) bytes += pack.missingBytes;
    return bytes;
}

std::optional<PackKind> ResourceStorage::KindOf(const std::string& group) {
    // The underscore matters: "GameStage_" does not match "GameStageS_5", so the icon groups need
    // their own test to count as stages.
    if (StartsWith(group, "GameStage_") || StartsWith(group, "GameStageS_")) return PackKind::Stage;
    if (StartsWith(group, "GameDaily_")) return PackKind::Daily;
    if (StartsWith(group, "GameTheme")) return PackKind::Album;
    return std::nullopt;
}

ResourceStorage::Snapshot ResourceStorage::Take(const framework::ResourceComponent& resources) {
    Snapshot snapshot;
    snapshot.shippedRoot = resources.ReadOnlyPath();
    snapshot.cacheRoot = resources.ReadWritePath();
    const auto& list = resources.GetVersionList();
    // The roots are already set at this point, but with no files Scan returns no packs.
    if (resources.PackageMode() || !list) return snapshot;
    for (const auto& file : list->Files()) {
        if (KindOf(file.group)) snapshot.files.push_back({file.name, file.group, file.length});
    }
    return snapshot;
}

StorageScan ResourceStorage::Scan(const Snapshot& snapshot) {
    std::map<std::string, PackState> byGroup;
    for (const auto& file : snapshot.files) {
        PackState& pack = byGroup[file.group];
        pack.group = file.group;
        // KindOf must give a value here. Take ensures it by keeping only groups with a kind, and a
        // snapshot filled another way must do the same.
        pack.kind = *KindOf(file.group);
        bool ready = false;
        if (!snapshot.shippedRoot.empty()) {
            const std::int64_t size =
                SizeOf(framework::ResourcePath::Join(snapshot.shippedRoot, file.name));
            // A shipped file of any size marks the whole pack as shipped, but only one of the
            // listed length counts as a good copy.
            if (size >= 0) pack.shipped = true;
            ready = size == file.length;
        }
        if (!snapshot.cacheRoot.empty()) {
            // The list's names were checked when it was read: the join stays in the cache.
            const fs::path cached = framework::ResourcePath::Join(snapshot.cacheRoot, file.name);
            const std::int64_t size = SizeOf(cached);
            // A file of the wrong size still takes up space, so it is counted and can be deleted.
            // With a listed length of 1000 and 400 bytes on disk, cachedBytes grows by 400 and
            // missingBytes by the full 1000.
            if (size >= 0) {
                pack.cachedFiles.push_back(cached);
                pack.cachedBytes += size;
            }
            ready = ready || size == file.length;
        }
        if (!ready) pack.missingBytes += file.length;
    }
    StorageScan scan;
    for (auto& [name, pack] : byGroup) scan.packs.push_back(std::move(pack));
    // The map yields names in plain text order, with "GameStage_10" ahead of "GameStage_9".
    // Sorting by the order of PackKind and then by NaturalLess gives the download order.
    std::sort(scan.packs.begin(), scan.packs.end(), [](const PackState& a, const PackState& b) {
        if (a.kind != b.kind) return a.kind < b.kind;
        return NaturalLess(a.group, b.group);
    });
    return scan;
}

std::int64_t ResourceStorage::Remove(const std::vector<fs::path>& files) {
    std::int64_t freed = 0;
    for (const auto& file : files) {
        // The size has to be read before the removal, as there is nothing left to measure
        // afterwards.
        const std::int64_t size = SizeOf(file);
        std::error_code ec;
        // A file that is already gone or cannot be removed adds nothing, and the loop goes on with
        // the rest.
        if (fs::remove(file, ec) && size > 0) freed += size;
    }
    return freed;
}

std::set<std::string> ResourceStorage::ProtectedGroups() {
    std::set<std::string> keep;
    auto& game = GameService::Instance();
    if (UIExtension::HasUIForm(UIFormId::GameForm)) keep.insert(game.CurAtlasName());
    // A stage number of zero or less names no stage, so nothing is kept for it.
    if (const int next = game.FirstUnsolvedStageID(); next > 0) {
        keep.insert(GameService::GetStageAtlasName(next));
        keep.insert(GameService::GetStageSAtlasName(next));
    }
    keep.insert(GameService::GetDailyAtlasName(QKTimeUtils::CurrentNetTime()));
    return keep;
}

std::vector<std::string> ResourceStorage::Deletable(const StorageScan& scan,
                                                    std::optional<PackKind> kind,
                                                    const std::set<std::string>& keep) {
    std::vector<std::string> groups;
    for (const auto& pack : scan.packs) {
        if (kind && pack.kind != *kind) continue;
        // One shipped file excludes the whole pack, even when its other files were downloaded.
        if (pack.cachedFiles.empty() || pack.shipped || keep.contains(pack.group)) continue;
        groups.push_back(pack.group);
    }
    return groups;
}

std::string ResourceStorage::FormatSize(std::int64_t bytes, std::string_view units) {
    std::vector<std::string> names = {"B", "KB", "MB", "GB"};
    std::vector<std::string> given;
    for (std::size_t start = 0; start < units.size();) {
        // Without a further space, find returns npos and the minimum turns that into the end of
        // the text. Repeated spaces give empty pieces, which are skipped.
        const std::size_t end = std::min(units.find(' ', start), units.size());
        if (end > start) given.emplace_back(units.substr(start, end - start));
        start = end + 1;
    }
    if (given.size() == names.size()) names = std::move(given);
    char number[32];
    const double value = static_cast<double>(bytes);
    std::size_t unit = 0;
    // The unit is chosen from the exact byte count and the number is rounded afterwards: 1536
    // bytes give "2 KB", 1572864 bytes give "1.5 MB".
    if (bytes < 1024) {
        std::snprintf(number, sizeof number, "%lld", static_cast<long long>(bytes));
    } else if (bytes < 1024 * 1024) {
        std::snprintf(number, sizeof number, "%.0f", value / 1024.0);
        unit = 1;
    } else if (bytes < 1024LL * 1024 * 1024) {
        std::snprintf(number, sizeof number, "%.1f", value / (1024.0 * 1024.0));
        unit = 2;
    } else {
        std::snprintf(number, sizeof number, "%.2f", value / (1024.0 * 1024.0 * 1024.0));
        unit = 3;
    }
    return std::string(number) + " " + names[unit];
}

}  // namespace game
