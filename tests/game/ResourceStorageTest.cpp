// Counting the picture packs on disk: kinds by group name, shipped, cached and missing
// bytes of a small tree, removal, and sizes as the storage page shows them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/resources/ResourceStorage.h"

namespace game {
namespace {

namespace fs = std::filesystem;

TEST(ResourceStorageTest, KindsFollowTheGroupNames) {
    // The prefix must be followed by an underscore: "GameStages" starts like a stage pack but
    // belongs to no kind.
    const std::pair<const char*, std::optional<PackKind>> cases[] = {
        {"GameStage_12", PackKind::Stage},
        {"GameStageS_2", PackKind::Stage},
        {"GameDaily_20230901", PackKind::Daily},
        {"GameTheme_2_1", PackKind::Album},
        {"GameThemeCover_3", PackKind::Album},
        {"GameThemeCover_Theme", PackKind::Album},
        {"Base", std::nullopt},
        {"GameStages", std::nullopt},
    };
    for (const auto& [group, kind] : cases)
        EXPECT_EQ(ResourceStorage::KindOf(group), kind) << group;
}

TEST(ResourceStorageTest, SizesUseThePlayersUnits) {
    // Each step divides by 1024, so 1023 stays in bytes and 1536 × 1024 is 1.5 MB. Gigabytes show
    // two decimals. The unit text must hold four names separated by spaces; an empty or shorter
    // one falls back to the English units.
    const std::tuple<std::int64_t, const char*, const char*> cases[] = {
        {0, "", "0 B"},
        {1023, "", "1023 B"},
        {1024, "", "1 KB"},
        {1536 * 1024, "", "1.5 MB"},
        {3LL * 1024 * 1024 * 1024 + 512LL * 1024 * 1024, "", "3.50 GB"},
        {1536 * 1024, "Б КБ МБ ГБ", "1.5 МБ"},
        {1536 * 1024, "two units", "1.5 MB"},
    };
    for (const auto& [bytes, units, text] : cases)
        EXPECT_EQ(ResourceStorage::FormatSize(bytes, units), text) << bytes << " " << units;
}

TEST(ResourceStorageTest, ScanCountsCachedShippedAndMissingBytesThenRemoves) {
    // The process id keeps test processes running at the same time out of each other's tree.
    const fs::path dir =
        fs::temp_directory_path() / ("pictavo-storage-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const auto put = [](const fs::path& file, std::size_t size) {
        // An output stream does not create missing folders, so they are made first.
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << std::string(size, 'x');
    };
    ResourceStorage::Snapshot snapshot;
    snapshot.shippedRoot = dir / "shipped";
    snapshot.cacheRoot = dir / "cache";
    // These are the expected sizes. The files written below differ from them on purpose, one being
    // short and one absent.
    snapshot.files = {
        {"M/GameStage_10.png", "GameStage_10", 100},  {"M/GameStage_10.atlas", "GameStage_10", 10},
        {"M/GameStage_9.png", "GameStage_9", 50},     {"M/GameDaily_1.png", "GameDaily_1", 70},
        {"M/GameTheme_2_2.png", "GameTheme_2_2", 30},
    };
    put(snapshot.cacheRoot / "M/GameStage_10.png", 100);
    put(snapshot.cacheRoot / "M/GameStage_10.atlas", 4);  // torn: counted, still missing
    put(snapshot.shippedRoot / "M/GameStage_9.png", 50);
    put(snapshot.cacheRoot / "M/GameDaily_1.png", 70);

    const StorageScan scan = ResourceStorage::Scan(snapshot);
    // The theme pack has no file on disk, so it gets no entry in the list.
    ASSERT_EQ(scan.packs.size(), 4u);
    // Stages first, numbers by value.
    EXPECT_EQ(scan.packs[0].group, "GameStage_9");
    EXPECT_EQ(scan.packs[1].group, "GameStage_10");
    EXPECT_TRUE(scan.packs[0].shipped);
    // Shipped files are not cached bytes, so this pack adds nothing to the totals.
    EXPECT_EQ(scan.packs[0].cachedBytes, 0);
    EXPECT_EQ(scan.packs[1].cachedBytes, 104);
    // The torn file's 4 bytes count as cached, making 104, yet its whole 10 bytes are missing, not
    // the 6 left over.
    EXPECT_EQ(scan.packs[1].missingBytes, 10);
    EXPECT_EQ(scan.KindBytes(PackKind::Stage), 104);
    // The pack that is only shipped is left out of the count.
    EXPECT_EQ(scan.KindPacks(PackKind::Stage), 1);
    EXPECT_EQ(scan.KindBytes(PackKind::Daily), 70);
    EXPECT_EQ(scan.TotalBytes(), 174);
    // The torn file gives 10 and the absent theme pack 30, although that pack is not listed.
    EXPECT_EQ(scan.MissingBytes(), 40);

    // Only cached packs can be deleted, so the shipped GameStage_9 is not offered. In the next
    // call no kind means all kinds, and the last argument names packs to keep.
    EXPECT_EQ(ResourceStorage::Deletable(scan, PackKind::Stage, {}),
              std::vector<std::string>{"GameStage_10"});
    EXPECT_EQ(ResourceStorage::Deletable(scan, std::nullopt, {"GameDaily_1"}),
              std::vector<std::string>{"GameStage_10"});
    // The result is the number of bytes freed, torn file included.
    EXPECT_EQ(ResourceStorage::Remove(scan.packs[1].cachedFiles), 104);
    EXPECT_FALSE(fs::exists(snapshot.cacheRoot / "M/GameStage_10.png"));
    EXPECT_TRUE(fs::exists(snapshot.shippedRoot / "M/GameStage_9.png"));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace game
