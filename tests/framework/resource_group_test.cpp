/*
 * Checks how listed files are grouped, judged ready, updated and deleted, and how the version list
 * and the download record are parsed and saved. A version list names the files with group, length
 * and hash; a cached file counts as ready when its length fits and the download record vouches for
 * its bytes. The group tests therefore write a file into the cache and record it as two separate
 * steps, and look at the state between them. Update requests are answered through callbacks that
 * run in Update, never inside the request. The record tests at the end read the file back through
 * new objects, so that they see the disk and not memory.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/FrameTime.h"
#include "engine/Log.h"
#include "framework/DownloadRecord.h"
#include "framework/ResourceComponent.h"
#include "framework/VersionList.h"
#include "resource_test_tree.h"

using framework::ResourceComponent;
using framework::VersionList;
using resource_test::Tree;

namespace {

// The atlas and its page are listed in one group, so a test can complete one and leave the other
// torn.
const std::string kAtlas = "Assets/GameMain/QKResources/Modules/GameStage/Atlas/GameStage_12.atlas";
const std::string kPage = "Assets/GameMain/QKResources/Modules/GameStage/Atlas/GameStage_12.png";
const std::string kBase = "Assets/GameMain/QKResources/DataTables/Txt/StageInfo.txt";

// Wraps file entries in a valid header, so that a list built from a bad entry can be refused for
// that entry alone. The version is fixed at 3 because the callers look at the entries.
std::string ListJson(const std::string& filesJson) {
    return R"({"format":"pictavo-version-list","version":1,"internalResourceVersion":3,"files":[)" +
           filesJson + "]}";
}

// The tree is declared before the component and so is destroyed after it: the folders outlive the
// object that works on them.
class ResourceGroups : public ::testing::Test {
protected:
    void SetUp() override {
        resources.Init(tree.shipped, tree.cache, 0);
        tree.Ship(kBase, "base table");
        // Version 7 lists lengths of 10, 7 and 9 bytes, taken from the contents given here. Just
        // the base table is shipped, so "Base" starts out ready and "GameStage_12" has to come
        // from the cache.
        resources.SetVersionList(
            VersionList(7, {Tree::Listed(kBase, "Base", "base table"),
                            Tree::Listed(kAtlas, "GameStage_12", "{atlas}"),
                            Tree::Listed(kPage, "GameStage_12", "png bytes")}));
    }

    Tree tree;
    ResourceComponent resources;
};

}  // namespace

TEST(VersionListFormat, RoundTripsAndRefusesBadLists) {
    // The atlas comes first although its group sorts last: the file order must survive the round
    // trip, while GroupNames is expected sorted. The second entry has empty contents, which is
    // legal.
    const VersionList list(
        17, {Tree::Listed(kAtlas, "GameStage_12", "abc"), Tree::Listed(kBase, "Base", "")});
    std::string error;
    const auto back = VersionList::Parse(list.ToJson(), "versionlist.json", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->InternalResourceVersion(), 17);
    ASSERT_EQ(back->Files().size(), 2u);
    EXPECT_EQ(back->Files()[0].name, kAtlas);
    EXPECT_EQ(back->Files()[0].length, 3);
    EXPECT_EQ(back->Files()[0].hash, list.Files()[0].hash);
    EXPECT_EQ(back->GroupNames(), (std::vector<std::string>{"Base", "GameStage_12"}));

    const std::string good = R"({"name":"A/x.txt","group":"G","length":1,"hash":"0000abcd"})";
    struct Case {
        std::string json;
        std::string reason;
    };
    // The reasons are parts of the expected message, so a case cannot pass by failing for another
    // cause. The large numbers test narrowing: 4294967297 is 2^32 + 1 and would turn into a valid
    // 1 if cut to 32 bits, and 18446744073709551615 is 2^64 - 1, which would become -1 as a signed
    // 64-bit length.
    const Case bad[] = {
        {"not json", "not a JSON object"},
        {R"({"format":"other","version":1,"internalResourceVersion":1,"files":[]})", "format"},
        {ListJson(R"({"name":"../../etc/passwd","group":"G","length":1,"hash":"0000abcd"})"),
         "file 0 has the invalid name"},
        {ListJson(R"({"name":"/abs/x.txt","group":"G","length":1,"hash":"0000abcd"})"),
         "invalid name"},
        {ListJson(good + "," + good), "file 1 repeats the name"},
        {ListJson(R"({"name":"A/x.txt","group":"../G","length":1,"hash":"0000abcd"})"),
         "no valid group"},
        {ListJson(R"({"name":"A/x.txt","group":"G","length":-1,"hash":"0000abcd"})"),
         "no valid length"},
        {ListJson(R"({"name":"A/x.txt","group":"G","length":1,"hash":"xyz"})"), "no valid hash"},
        {ListJson(R"({"group":"G","length":1,"hash":"0000abcd"})"), "file 0 has no name"},
        // A repeated key would let an unchecked second name pass the path check.
        {ListJson(R"({"name":"../x","name":"A/ok.txt","group":"G","length":1,"hash":"0000abcd"})"),
         "the key \"name\" appears twice"},
        {ListJson(
             R"({"name":"A/x.txt","group":"G","length":18446744073709551615,"hash":"0000abcd"})"),
         "no valid length"},
        {R"({"format":"pictavo-version-list","version":4294967297,"internalResourceVersion":1,"files":[]})",
         "unsupported version list version"},
        {R"({"format":"pictavo-version-list","version":1,"internalResourceVersion":4294967297,"files":[]})",
         "no internalResourceVersion (4294967297 does not fit"},
        {R"({"format":7,"version":1,"internalResourceVersion":1,"files":[]})", "format"},
    };
    for (const auto& c : bad) {
        // Cleared so that a message left by the case before cannot satisfy the checks below.
        error.clear();
        EXPECT_FALSE(VersionList::Parse(c.json, "versionlist.json", error)) << c.json;
        // The source name passed to Parse has to lead the message, so that a log line tells which
        // list was bad.
        EXPECT_NE(error.find("versionlist.json: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST_F(ResourceGroups, ListsGroupsAndTellsWhichAreReady) {
    EXPECT_EQ(resources.GetResourceGroupNames(),
              (std::vector<std::string>{"Base", "GameStage_12"}));
    // Files come back in the order of the list.
    EXPECT_EQ(resources.GetResourceGroupFiles("GameStage_12"),
              (std::vector<std::string>{kAtlas, kPage}));
    EXPECT_TRUE(resources.GetResourceGroupFiles("Nope").empty());
    EXPECT_TRUE(resources.IsResourceGroupReady("Base"));
    EXPECT_FALSE(resources.IsResourceGroupReady("GameStage_12"));
    // An unknown group has no files to wait for, yet it must not count as ready.
    EXPECT_FALSE(resources.IsResourceGroupReady("Nope"));
    EXPECT_TRUE(resources.IsVersionListCurrent(7));
    EXPECT_FALSE(resources.IsVersionListCurrent(8));

    // Half of the group downloaded, the other file torn: still not ready.
    tree.Cache(kAtlas, "{atlas}");
    // 3 bytes against a listed length of 9, as an interrupted download would leave it.
    tree.Cache(kPage, "png");
    resources.RecordDownloadedFile(Tree::Listed(kAtlas, "GameStage_12", "{atlas}"));
    auto info = resources.GetResourceGroupInfo("GameStage_12");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->fileCount, 2);
    // The atlas has the right length and a matching record entry; the page fails on length
    // already.
    EXPECT_EQ(info->readyCount, 1);
    // 7 + 9 bytes: the total covers the whole group, not just what is still to be fetched.
    EXPECT_EQ(info->totalLength, 16);
    EXPECT_FALSE(resources.IsResourceGroupReady("GameStage_12"));
    const auto check = resources.CheckResources();
    EXPECT_EQ(check.updateCount, 1);
    // The torn page counts with its full 9 bytes; the 3 bytes already in the cache are not
    // subtracted.
    EXPECT_EQ(check.updateTotalLength, 9);
    EXPECT_EQ(check.files, (std::vector<std::string>{kPage}));
    // Restricted to one group, the check leaves out the page missing from the other.
    EXPECT_EQ(resources.CheckResources("Base").updateCount, 0);

    EXPECT_EQ(resources.HasAsset(kAtlas), framework::HasAssetResult::NotReady)
        << "an atlas whose page is torn is not ready";
    tree.Cache(kPage, "png bytes");
    EXPECT_FALSE(resources.IsResourceGroupReady("GameStage_12"))
        << "right length, but nothing vouches for the bytes";
    // This step completes the group: the file on disk is unchanged since the last check, and the
    // record now holds its length and hash.
    resources.RecordDownloadedFile(Tree::Listed(kPage, "GameStage_12", "png bytes"));
    EXPECT_TRUE(resources.IsResourceGroupReady("GameStage_12"));
    EXPECT_EQ(resources.HasAsset(kAtlas), framework::HasAssetResult::AssetOnFileSystem);
}

TEST_F(ResourceGroups, DeletesOnlyCachedFilesOfListedGroups) {
    engine::LogCapture log;
    // The refusals below log messages on purpose. The console switch is static and outlives the
    // test, so it has to be turned on again at the end or later tests would run silently.
    engine::Log::SetConsoleEnabled(false);
    tree.Cache(kAtlas, "{atlas}");
    tree.Cache(kPage, "png bytes");
    tree.Cache(kBase, "base table");
    tree.Write(tree.root / "outside.txt", "keep");

    // A group name is looked up in the list and not used as a path, so this fails just like the
    // unknown name after it.
    EXPECT_FALSE(resources.DeleteResourceGroup("../outside"));
    EXPECT_FALSE(resources.DeleteResourceGroup("Unknown"));
    EXPECT_TRUE(std::filesystem::exists(tree.root / "outside.txt"));

    // The atlas is recorded and the page is not, yet both files must go: deletion follows the
    // version list and not the download record.
    resources.RecordDownloadedFile(Tree::Listed(kAtlas, "GameStage_12", "{atlas}"));
    ASSERT_TRUE(resources.DeleteResourceGroup("GameStage_12"));
    EXPECT_FALSE(resources.Record()->Find(kAtlas)) << "the record forgets deleted files";
    EXPECT_FALSE(std::filesystem::exists(tree.cache / kAtlas));
    EXPECT_FALSE(std::filesystem::exists(tree.cache / kPage));
    // NotReady rather than NotExist, because the version list still names the file and it could be
    // downloaded again.
    EXPECT_EQ(resources.HasAsset(kAtlas), framework::HasAssetResult::NotReady);

    ASSERT_TRUE(resources.DeleteResourceGroup("Base"));
    EXPECT_TRUE(std::filesystem::exists(tree.shipped / kBase)) << "shipped files stay";
    // The shipped copy has the listed length and is enough by itself, with no record entry needed.
    EXPECT_TRUE(resources.IsResourceGroupReady("Base"));
    engine::Log::SetConsoleEnabled(true);
}

TEST_F(ResourceGroups, VersionListIsSavedAtomicallyAndABadOneIsNotUsed) {
    const VersionList list(9, {Tree::Listed(kBase, "Base", "base table")});
    ASSERT_TRUE(resources.SaveVersionList(list));
    // No temporary file may remain once the save has succeeded.
    EXPECT_FALSE(std::filesystem::exists(tree.cache / "versionlist.json.tmp"));

    // A second component starts without a list, so version 9 can only have come from the file just
    // saved.
    ResourceComponent fresh;
    fresh.Init(tree.shipped, tree.cache, 0);
    ASSERT_TRUE(fresh.LoadLocalVersionList());
    EXPECT_TRUE(fresh.IsVersionListCurrent(9));

    engine::LogCapture log;
    engine::Log::SetConsoleEnabled(false);
    // The header is valid and the entry is not. Had the list been taken over in spite of the bad
    // name, the version in use would be 3 instead of 9.
    Tree::Write(tree.cache / "versionlist.json",
                ListJson(R"({"name":"../x","group":"G","length":1,"hash":"00000000"})"));
    EXPECT_FALSE(fresh.LoadVersionList(tree.cache / "versionlist.json"));
    engine::Log::SetConsoleEnabled(true);
    EXPECT_TRUE(fresh.IsVersionListCurrent(9)) << "the list in use is kept";
    EXPECT_TRUE(log.Contains("invalid name"));
}

TEST_F(ResourceGroups, UpdateWithoutDownloaderCompletesOnTheNextUpdate) {
    engine::LogCapture log;
    engine::Log::SetConsoleEnabled(false);
    std::vector<std::pair<std::string, bool>> done;
    // Builds new callbacks for each request, all appending to the same vector, so that the order
    // of the answers across the three groups can be compared.
    auto callbacks = [&] {
        framework::UpdateResourceGroupCallbacks c;
        c.complete = [&](const std::string& group, bool ok) { done.emplace_back(group, ok); };
        return c;
    };
    resources.UpdateResourceGroup("Base", callbacks());          // ready already
    resources.UpdateResourceGroup("GameStage_12", callbacks());  // no downloader
    resources.UpdateResourceGroup("Unknown", callbacks());
    // Even requests whose outcome is known at once wait for Update, so a caller is never called
    // back while it is still making the request.
    EXPECT_TRUE(done.empty());
    resources.Update(engine::FrameTime{});
    engine::Log::SetConsoleEnabled(true);
    // The answers keep the order of the requests. A missing downloader and an unknown group both
    // end in complete with false, so a caller waiting for the end is not left hanging.
    EXPECT_EQ(done, (std::vector<std::pair<std::string, bool>>{
                        {"Base", true}, {"GameStage_12", false}, {"Unknown", false}}));
}

namespace {

// Completes every group update on its next Update, writing nothing.
class FakeUpdater final : public framework::ResourceUpdater {
public:
    void UpdateResourceGroup(const std::string& groupName,
                             framework::UpdateResourceGroupCallbacks callbacks) override {
        queued.emplace_back(groupName, std::move(callbacks));
    }
    // Left empty because these tests update resource groups only; neither callback would ever run.
    void UpdateVersionList(const framework::VersionListInfo&,
                           framework::UpdateVersionListCallbacks) override {}
    bool IsUpdating(const std::string& groupName) const override {
        for (const auto& q : queued) {
            if (q.first == groupName) return true;
        }
        return false;
    }
    void Update(const engine::FrameTime&) override {
        // The queue is moved out before any callback runs. A callback may request another update,
        // which then lands in the emptied queue for the next Update instead of growing the vector
        // being looped over.
        auto done = std::move(queued);
        queued.clear();
        for (auto& [group, callbacks] : done) {
            // Either callback may be left unset, and calling an empty one would throw.
            if (callbacks.progress) callbacks.progress(group, "file", 5, 10);
            if (callbacks.complete) callbacks.complete(group, true);
        }
    }
    // Drops the waiting requests without calling them back.
    void Shutdown() override { queued.clear(); }

    std::vector<std::pair<std::string, framework::UpdateResourceGroupCallbacks>> queued;
};

}  // namespace

TEST_F(ResourceGroups, UpdatesGoToTheInstalledDownloaderWithTheirCallbacks) {
    auto updater = std::make_unique<FakeUpdater>();
    // The raw pointer is taken before ownership moves to the component; it stays usable as long as
    // the component keeps this updater.
    FakeUpdater* fake = updater.get();
    resources.SetResourceUpdater(std::move(updater));
    std::vector<std::string> seen;
    framework::UpdateResourceGroupCallbacks callbacks;
    callbacks.progress = [&](const std::string& g, const std::string&, std::int64_t done,
                             std::int64_t total) {
        seen.push_back(g + " " + std::to_string(done) + "/" + std::to_string(total));
    };
    callbacks.complete = [&](const std::string& g, bool ok) {
        seen.push_back(g + (ok ? " ok" : " failed"));
    };
    // Passed as a copy, because the same callbacks are needed again for the next request.
    resources.UpdateResourceGroup("GameStage_12", callbacks);
    resources.UpdateResourceGroup("Base", callbacks);  // ready: answered without a download
    EXPECT_TRUE(fake->IsUpdating("GameStage_12"));
    // The ready group never reaches the downloader, so its "Base ok" below has no progress line
    // before it.
    EXPECT_FALSE(fake->IsUpdating("Base"));
    resources.Update(engine::FrameTime{});
    // "5/10" are the fixed numbers the fake reports, passed through the component unchanged.
    EXPECT_EQ(seen, (std::vector<std::string>{"GameStage_12 5/10", "GameStage_12 ok", "Base ok"}));
}

TEST_F(ResourceGroups, CheckCountsMovedAndRemovedDownloadsAndRemovesThem) {
    // Not in the fixture's version list, so the cached copy has no use any more.
    const std::string gone = "Assets/Old/Gone.png";
    tree.Cache(kAtlas, "{atlas}");
    tree.Cache(gone, "old picture");
    tree.Cache(kBase, "base table");  // downloaded once, now shipped with the listed length
    resources.RecordDownloadedFile(Tree::Listed(kAtlas, "GameStage_12", "{atlas}"));
    resources.RecordDownloadedFile(Tree::Listed(gone, "GameStage_1", "old picture"));
    resources.RecordDownloadedFile(Tree::Listed(kBase, "Base", "base table"));

    const auto check = resources.CheckResources();
    // Moved is the base table, which the shipped tree now provides; removed is the unlisted
    // picture; the one update is the page, absent from the cache, with 9 bytes.
    EXPECT_EQ(check.movedCount, 1);
    EXPECT_EQ(check.removedCount, 1);
    EXPECT_EQ(check.updateCount, 1);
    EXPECT_EQ(check.updateTotalLength, 9);
    EXPECT_EQ(check.updateTotalZipLength, 9) << "files are stored uncompressed";

    engine::Log::SetConsoleEnabled(false);
    // One moved and one removed file make 2. The missing page has nothing to remove, and the atlas
    // is still needed.
    EXPECT_EQ(resources.RemoveStaleFiles(), 2);
    engine::Log::SetConsoleEnabled(true);
    EXPECT_FALSE(std::filesystem::exists(tree.cache / gone));
    EXPECT_FALSE(std::filesystem::exists(tree.cache / kBase));
    EXPECT_TRUE(std::filesystem::exists(tree.shipped / kBase));
    EXPECT_TRUE(std::filesystem::exists(tree.cache / kAtlas));
    // Entries go together with their files; one left behind would vouch for a file that no longer
    // exists.
    EXPECT_EQ(resources.Record()->Names(), (std::vector<std::string>{kAtlas}));
    EXPECT_EQ(resources.CheckResources().removedCount, 0);
    EXPECT_TRUE(resources.IsResourceGroupReady("Base"));
}

TEST(DownloadRecordFile, SurvivesAReloadAndSetsABrokenOneAside) {
    Tree tree;
    const auto file = tree.cache / framework::DownloadRecord::kFileName;
    {
        // The scope ends the first record object, so the one made after it can know the entry from
        // the file alone.
        framework::DownloadRecord record(file);
        ASSERT_TRUE(record.SetAndSave(kAtlas, {"GameStage_12", 7, 0xdeadbeef}));
    }
    framework::DownloadRecord again(file);
    again.Load();
    EXPECT_TRUE(again.Vouches(kAtlas, 7, 0xdeadbeef));
    // One bit of the hash differs while name and length agree, so the hash must really be
    // compared.
    EXPECT_FALSE(again.Vouches(kAtlas, 7, 0xdeadbeee));

    // Adds a valid header, so that the last three broken records below are well-formed JSON and
    // fail on a field of their entry.
    auto record = [](const std::string& files) {
        return R"({"format":"pictavo-download-record","version":1,"files":[)" + files + "]}";
    };
    for (const std::string& broken :
         {std::string("{torn"),
          record(R"({"name":"../x","group":"G","length":1,"hash":"00000000"})"),
          record(R"({"name":"a/b","group":"G","length":-1,"hash":"00000000"})"),
          record(R"({"name":"a/b","group":"G","length":1,"hash":"xyz"})")}) {
        SCOPED_TRACE(broken);
        Tree::Write(file, broken);
        engine::LogCapture log;
        engine::Log::SetConsoleEnabled(false);
        framework::DownloadRecord loaded(file);
        loaded.Load();
        engine::Log::SetConsoleEnabled(true);
        // One bad entry empties the whole record. The files it named then count as not vouched
        // for, and the caller carries on without an error.
        EXPECT_EQ(loaded.Size(), 0u);
        EXPECT_TRUE(log.Contains("download record"));
        // Each round writes other contents, so the copy set aside must replace the one from the
        // round before.
        EXPECT_EQ(resource_test::Tree::Read(std::filesystem::path(file).concat(".bad")), broken)
            << "the unreadable record is kept for inspection";
    }
}

TEST(DownloadRecordFile, FilesArrivingTogetherAreEachOnDiskWhenTheirSaveReturns) {
    // Several finishing threads record files at once and share writes of the record; each
    // caller must still find its own entry in the file the moment its call returns.
    Tree tree;
    const auto file = tree.cache / framework::DownloadRecord::kFileName;
    framework::DownloadRecord record(file);
    std::atomic<int> missing{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 10; ++i) {
                const std::string name = "Assets/f" + std::to_string(t) + "_" + std::to_string(i);
                // Unique per file, since i stays below 10: thread 3 with i = 9 gives 309. An entry
                // mixed up with another one would not match.
                const auto hash = static_cast<std::uint32_t>(t * 100 + i);
                // A failed assertion returns from the lambda, which ends this thread's loop and
                // not the test.
                ASSERT_TRUE(record.SetAndSave(name, {"G", 1, hash}));
                // Loaded anew each time, because the shared object could answer from memory before
                // anything was written.
                framework::DownloadRecord onDisk(file);
                onDisk.Load();
                if (!onDisk.Vouches(name, 1, hash)) ++missing;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(missing.load(), 0);
    framework::DownloadRecord all(file);
    all.Load();
    // 4 threads with 10 files each: no write may replace the file with a state that lacks another
    // thread's entries.
    EXPECT_EQ(all.Size(), 40u);
}

TEST(DownloadRecordFile, AStagedSaveTakesEffectOnlyWhenCommitted) {
    // The downloader writes the record's new contents first, flushes them with the files'
    // folders, and only then replaces the record: before the commit the file on disk and
    // the entries in memory are the old ones, and an abandoned write leaves no trace.
    Tree tree;
    const auto file = tree.cache / framework::DownloadRecord::kFileName;
    const auto temp = std::filesystem::path(file).concat(".tmp");
    framework::DownloadRecord record(file);
    ASSERT_TRUE(record.SetAndSave("Assets/old", {"G", 1, 1}));
    const framework::DownloadRecord::Entries added{{"Assets/new", {"G", 2, 2}}};
    // Reads the names through a new object, apart from the entries that record holds in memory.
    auto onDisk = [&] {
        framework::DownloadRecord loaded(file);
        loaded.Load();
        return loaded.Names();
    };
    const std::vector<std::string> before{"Assets/old"};
    // Names come back sorted, so the new entry stands before the old one.
    const std::vector<std::string> after{"Assets/new", "Assets/old"};

    ASSERT_TRUE(record.Stage(added));
    std::string error;
    // The staged file is the complete new record, old entry plus new one, and so can replace the
    // old file as a whole.
    ASSERT_EQ(framework::DownloadRecord::Parse(Tree::Read(temp), error)->size(), 2u) << error;
    EXPECT_EQ(onDisk(), before);
    EXPECT_FALSE(record.Vouches("Assets/new", 2, 2));
    // Must also end the staged save, because Stage is called again below with the same entries.
    record.Abandon();
    EXPECT_FALSE(std::filesystem::exists(temp));
    EXPECT_EQ(onDisk(), before);
    EXPECT_EQ(record.Names(), before);

    const auto staged = record.Stage(added);
    ASSERT_TRUE(staged);
    // The caller gets the path of the staged file so that it can flush it before the commit.
    EXPECT_EQ(*staged, temp);
    // The entries are passed again because memory still holds the old ones; after the commit,
    // memory and file agree.
    EXPECT_TRUE(record.Commit(added));
    EXPECT_EQ(onDisk(), after);
    EXPECT_TRUE(record.Vouches("Assets/new", 2, 2));
    // The save lock was given back: an ordinary save goes through.
    EXPECT_TRUE(record.SetAndSave("Assets/third", {"G", 3, 3}));
    EXPECT_EQ(onDisk().size(), 3u);
}
