/*
 * Checks the way of an asset from its name to a loaded, counted object. HasAsset tells where a
 * file would come from; LoadAsset queues a request, Update carries it out and calls back, and
 * UnloadAsset gives back one reference. The fixture's component has no loader threads, so a single
 * Step reads the files and delivers the results. Tests with loader threads need three calls in
 * order: Update to hand out the reads, WaitForLoaders, and Update again to deliver on the calling
 * thread.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/FrameTime.h"
#include "engine/Log.h"
#include "engine/PixelBuffer.h"
#include "framework/AtlasAsset.h"
#include "framework/BinaryAsset.h"
#include "framework/ResourceComponent.h"
#include "framework/TemplateAsset.h"
#include "framework/TextAsset.h"
#include "framework/TextureAsset.h"
#include "resource_test_tree.h"
#include "HangGuard.h"

using framework::AssetType;
using framework::HasAssetResult;
using framework::LoadResourceStatus;
using framework::ResourceComponent;

namespace {

constexpr const char* kStage =
    "Assets/GameMain/QKResources/Modules/GameStage/Atlas/GameStage_12.atlas";
constexpr const char* kTable = "Assets/GameMain/QKResources/DataTables/Txt/StageInfo.txt";

// Records every callback in arrival order.
struct Recorder {
    // One delivered callback, success or failure. The tag is the user value given to LoadAsset and
    // tells which request was answered, whatever the order.
    struct Call {
        std::string asset;
        bool success;
        LoadResourceStatus status;
        std::string error;
        std::shared_ptr<framework::Asset> loaded;
        int tag;
    };
    std::vector<Call> calls;

    // Both lambdas hold a pointer to this recorder, so it must stay in place while loads are
    // pending. The user value has to be an int: any_cast throws on any other type.
    framework::LoadAssetCallbacks Callbacks() {
        return {
            [this](const std::string& name, std::shared_ptr<framework::Asset> asset, float,
                   const std::any& user) {
                calls.push_back(
                    {name, true, LoadResourceStatus::Success, {}, asset, std::any_cast<int>(user)});
            },
            [this](const std::string& name, LoadResourceStatus status, const std::string& error,
                   const std::any& user) {
                // A failure carries a status and a message but no asset, so tests check success
                // before they use loaded.
                calls.push_back({name, false, status, error, nullptr, std::any_cast<int>(user)});
            }};
    }
};

// Init gets 0 loader threads here; tests that need threads make a component of their own on the
// same tree.
class ResourceLoad : public ::testing::Test {
protected:
    void SetUp() override { resources.Init(tree.shipped, tree.cache, 0); }
    void Step() { resources.Update(frame); }

    resource_test::Tree tree;
    ResourceComponent resources;
    engine::FrameTime frame;
    Recorder rec;
};

}  // namespace

TEST_F(ResourceLoad, HasAssetTellsShippedCachedListedAndMissingApart) {
    // These first four files are not in the version list, so being present is enough and no record
    // is asked for. The .bytes ending alone turns the result into its binary form.
    tree.Ship("A/shipped.txt", "s");
    tree.Cache("A/cached.txt", "c");
    tree.Ship("A/table.bytes", "b");
    tree.Cache("A/cached.bytes", "b");
    // Listed: one shipped with the listed length, one updated since the build (the shipped
    // copy is stale, the cache has the new one), one only half downloaded, one not at all.
    tree.Ship("A/listed_shipped.txt", "12345");
    // 3 bytes against the 5 listed for "newer", so the length shows that the shipped copy is out
    // of date.
    tree.Ship("A/updated.txt", "old");
    tree.Cache("A/updated.txt", "newer");
    tree.Cache("A/partial.txt", "12");
    // A cached copy of the listed length counts only when the download record vouches for
    // its bytes: one the record never saw, one it saw with other bytes of the same length.
    tree.Cache("A/unrecorded.txt", "abc");
    tree.Cache("A/stale.txt", "old");
    resources.SetVersionList(framework::VersionList(
        1, {resource_test::Tree::Listed("A/listed_shipped.txt", "Base", "12345"),
            resource_test::Tree::Listed("A/updated.txt", "Base", "newer"),
            resource_test::Tree::Listed("A/partial.txt", "G", "12345"),
            resource_test::Tree::Listed("A/remote.txt", "G", "abc"),
            resource_test::Tree::Listed("A/unrecorded.txt", "G", "abc"),
            resource_test::Tree::Listed("A/stale.txt", "G", "new")}));
    // Recorded with the listed contents, so the cached copy is accepted in place of the shipped
    // one.
    resources.RecordDownloadedFile(resource_test::Tree::Listed("A/updated.txt", "Base", "newer"));
    // Recorded as "old" while the list wants "new": both have 3 bytes, and the hash alone tells
    // them apart.
    resources.RecordDownloadedFile(resource_test::Tree::Listed("A/stale.txt", "G", "old"));

    // The last two names are not file names within a root: one climbs out with "..", though it
    // ends like a file cached above, and one is a folder. Both count as not existing and not as an
    // error.
    const std::pair<const char*, HasAssetResult> cases[] = {
        {"A/shipped.txt", HasAssetResult::AssetOnDisk},
        {"A/cached.txt", HasAssetResult::AssetOnFileSystem},
        {"A/table.bytes", HasAssetResult::BinaryOnDisk},
        {"A/cached.bytes", HasAssetResult::BinaryOnFileSystem},
        {"A/listed_shipped.txt", HasAssetResult::AssetOnDisk},
        {"A/updated.txt", HasAssetResult::AssetOnFileSystem},
        {"A/partial.txt", HasAssetResult::NotReady},
        {"A/remote.txt", HasAssetResult::NotReady},
        {"A/unrecorded.txt", HasAssetResult::NotReady},
        {"A/stale.txt", HasAssetResult::NotReady},
        {"A/nothing.txt", HasAssetResult::NotExist},
        {"../cache/A/cached.txt", HasAssetResult::NotExist},
        {"A/", HasAssetResult::NotExist},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(resources.HasAsset(name), expected) << name;
    }

    // Package mode looks at the shipped tree only.
    resources.SetPackageMode(true);
    EXPECT_EQ(resources.HasAsset("A/cached.txt"), HasAssetResult::NotExist);
    // In package mode a listed file that was not shipped is missing for good, so NotReady turns
    // into NotExist.
    EXPECT_EQ(resources.HasAsset("A/remote.txt"), HasAssetResult::NotExist);
    // The old shipped copy now counts, although its 3 bytes differ from the listed 5: the version
    // list is not consulted.
    EXPECT_EQ(resources.HasAsset("A/updated.txt"), HasAssetResult::AssetOnDisk);
}

TEST_F(ResourceLoad, CallbacksArriveOnUpdateByPriorityThenRequestOrder) {
    for (int i = 0; i < 4; ++i)
        tree.Ship("A/f" + std::to_string(i) + ".txt", "text " + std::to_string(i));
    // The priorities are 0, 5, 0, 5. The higher one goes first and equal ones keep the order of
    // the requests, which gives the tags 1, 3, 0, 2.
    resources.LoadAsset("A/f0.txt", AssetType::Text, 0, rec.Callbacks(), 0);
    resources.LoadAsset("A/f1.txt", AssetType::Text, 5, rec.Callbacks(), 1);
    resources.LoadAsset("A/f2.txt", AssetType::Any, 0, rec.Callbacks(), 2);
    resources.LoadAsset("A/f3.txt", AssetType::Text, 5, rec.Callbacks(), 3);
    EXPECT_TRUE(rec.calls.empty()) << "never called back inside LoadAsset";
    // Requests count as loading from the call on, before any Update has started them.
    EXPECT_EQ(resources.LoadingAssetCount(), 4u);

    Step();
    ASSERT_EQ(rec.calls.size(), 4u);
    std::vector<int> order;
    for (const auto& c : rec.calls) order.push_back(c.tag);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 0, 2}));
    // The first call delivered is the one with tag 1, hence the text of f1.
    const auto* text = rec.calls[0].loaded->As<framework::TextAsset>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), "text 1");
    EXPECT_EQ(text->AssetName(), "A/f1.txt");
    EXPECT_EQ(resources.LoadingAssetCount(), 0u);
}

TEST_F(ResourceLoad, FailuresReachTheFailureCallbackWithTheirStatus) {
    engine::LogCapture log;
    engine::Log::SetConsoleEnabled(false);
    tree.Ship(kStage, "{}");
    // 0xC3 opens a two-byte UTF-8 sequence, and the file ends before the second byte.
    tree.Ship("A/bad.txt", "caf\xC3");  // cut inside a UTF-8 sequence
    tree.Ship("A/odd.mat", "x");
    resources.SetVersionList(
        framework::VersionList(1, {resource_test::Tree::Listed("A/remote.txt", "G", "abc")}));

    // Six requests fail in different ways: no such file, wrong type, listed but not downloaded,
    // undecodable text, a path outside the roots, and an ending that names no known type.
    resources.LoadAsset("A/missing.txt", AssetType::Text, 0, rec.Callbacks(), 0);
    resources.LoadAsset(kStage, AssetType::Text, 0, rec.Callbacks(), 1);  // an atlas, asked as text
    resources.LoadAsset("A/remote.txt", AssetType::Text, 0, rec.Callbacks(), 2);
    resources.LoadAsset("A/bad.txt", AssetType::Text, 0, rec.Callbacks(), 3);
    // An absolute path gives NotExist whether or not the machine has such a file, so the test does
    // not depend on it.
    resources.LoadAsset("/etc/hostname", AssetType::Text, 0, rec.Callbacks(), 4);
    resources.LoadAsset("A/odd.mat", AssetType::Any, 0, rec.Callbacks(), 5);
    Step();
    engine::Log::SetConsoleEnabled(true);

    ASSERT_EQ(rec.calls.size(), 6u);
    // Sorted by tag, because this test is about the status of each request and not about the order
    // of arrival.
    std::map<int, Recorder::Call> byTag;
    for (const auto& c : rec.calls) {
        EXPECT_FALSE(c.success) << c.asset;
        EXPECT_FALSE(c.error.empty()) << c.asset;
        byTag[c.tag] = c;
    }
    EXPECT_EQ(byTag[0].status, LoadResourceStatus::NotExist);
    EXPECT_EQ(byTag[1].status, LoadResourceStatus::TypeError);
    // The message names the type that was found, which tells the caller what to ask for instead.
    EXPECT_NE(byTag[1].error.find("sprite atlas"), std::string::npos) << byTag[1].error;
    EXPECT_EQ(byTag[2].status, LoadResourceStatus::NotReady);
    EXPECT_EQ(byTag[3].status, LoadResourceStatus::AssetError);
    EXPECT_NE(byTag[3].error.find("UTF-8"), std::string::npos) << byTag[3].error;
    EXPECT_EQ(byTag[4].status, LoadResourceStatus::NotExist);
    EXPECT_EQ(byTag[5].status, LoadResourceStatus::TypeError);
    // A failed load must not leave an entry behind that later requests would take for a cached
    // asset.
    EXPECT_EQ(resources.LoadedAssetCount(), 0u);
}

TEST_F(ResourceLoad, LoadedAssetsAreSharedAndCountedUntilUnloaded) {
    // The first three bytes are a UTF-8 byte order mark, which the text asset drops; otherwise it
    // would stick to the first field of the table.
    tree.Ship(kTable, "\xEF\xBB\xBF#header\n");
    resources.LoadAsset(kTable, AssetType::Text, 0, rec.Callbacks(), 0);
    resources.LoadAsset(kTable, AssetType::Text, 0, rec.Callbacks(), 1);  // joins the running load
    Step();
    ASSERT_EQ(rec.calls.size(), 2u);
    EXPECT_EQ(rec.calls[0].loaded, rec.calls[1].loaded);
    EXPECT_EQ(rec.calls[0].loaded->As<framework::TextAsset>()->Text(), "#header\n");
    // One reference per request, even though both were served by a single load.
    EXPECT_EQ(resources.AssetReferenceCount(kTable), 2);

    // A cache hit is still delivered on the next Update, not inside the call.
    resources.LoadAsset(kTable, AssetType::Any, 0, rec.Callbacks(), 2);
    EXPECT_EQ(rec.calls.size(), 2u);
    Step();
    ASSERT_EQ(rec.calls.size(), 3u);
    // AssetType::Any accepts the text asset already loaded, so the third request shares the object
    // and raises the count to 3.
    EXPECT_EQ(rec.calls[2].loaded, rec.calls[0].loaded);
    EXPECT_EQ(resources.AssetReferenceCount(kTable), 3);

    // Keeps the object alive past the clear below and past its removal from the component, so that
    // the surplus unload still has something to pass.
    const auto asset = rec.calls[0].loaded;
    rec.calls.clear();
    // Three requests need three unloads; the asset leaves the component with the last one.
    for (int i = 0; i < 3; ++i) resources.UnloadAsset(asset);
    EXPECT_EQ(resources.AssetReferenceCount(kTable), 0);
    EXPECT_EQ(resources.LoadedAssetCount(), 0u);

    engine::LogCapture log;
    engine::Log::SetConsoleEnabled(false);
    resources.UnloadAsset(asset);  // one release too many is reported, not counted negative
    engine::Log::SetConsoleEnabled(true);
    EXPECT_TRUE(log.Contains("is not loaded"));
}

TEST_F(ResourceLoad, LoaderThreadsDeliverEveryLoadOnTheMainThread) {
    ResourceComponent threaded;
    threaded.Init(tree.shipped, tree.cache, 2);
    // The sizes run from 1000 to 1023 bytes, each used once, so a result delivered to the wrong
    // request shows up in the size check.
    constexpr int kFiles = 24;
    for (int i = 0; i < kFiles; ++i) {
        tree.Ship("A/b" + std::to_string(i) + ".bytes", std::string(1000 + i, 'x'));
    }
    const auto mainThread = std::this_thread::get_id();
    int delivered = 0;
    for (int i = 0; i < kFiles; ++i) {
        // The index is captured by value because the callback runs long after this loop has moved
        // on. The priorities 0 to 2 mix the order, which does not matter here.
        threaded.LoadAsset("A/b" + std::to_string(i) + ".bytes", AssetType::Binary, i % 3,
                           {[&, i](const std::string&, std::shared_ptr<framework::Asset> a, float,
                                   const std::any&) {
                                EXPECT_EQ(std::this_thread::get_id(), mainThread);
                                EXPECT_EQ(a->As<framework::BinaryAsset>()->Bytes().size(),
                                          static_cast<std::size_t>(1000 + i));
                                // A plain int is enough, since the callbacks run on the thread
                                // that calls Update. The failure callback is left empty; a failed
                                // load shows as a count below 24.
                                ++delivered;
                            },
                            {}});
    }
    threaded.Update(frame);  // hands the reads to the loader threads
    // The limit is there to end a hung test and does not measure speed. A true result means the
    // reads are done, but their callbacks still wait for the next Update.
    ASSERT_TRUE(threaded.WaitForLoaders(pictavo_testing::HangBound(std::chrono::seconds(20))));
    threaded.Update(frame);
    EXPECT_EQ(delivered, kFiles);
    EXPECT_EQ(threaded.LoadingAssetCount(), 0u);
}

TEST_F(ResourceLoad, TemplatesResolveIncludesInsideTheResourceRoots) {
    const std::string form = "Assets/GameMain/QKResources/UI/HomeForm.prefab";
    tree.Ship("Assets/GameMain/QKResources/UI/Common/Button.prefab",
              R"({"format":"pictavo-template","version":1,"root":{"name":"Button"}})");
    // The include is relative to the folder of the including template, so "Common/Button.prefab"
    // leads to UI/Common.
    tree.Ship(form, R"({"format":"pictavo-template","version":1,"logic":"HomeForm",
        "root":{"name":"HomeForm","children":[{"name":"Ok","include":"Common/Button.prefab"}]}})");
    // The template lies four folders deep in the shipped tree, so four ".." reach its root and the
    // fifth steps outside.
    tree.Ship("Assets/GameMain/QKResources/UI/Escape.prefab",
              R"({"format":"pictavo-template","version":1,
        "root":{"name":"E","children":[{"name":"X","include":"../../../../../outside.prefab"}]}})");
    // The target is a well-formed template, so its contents give no reason for the load to fail.
    tree.Write(tree.root / "outside.prefab",
               R"({"format":"pictavo-template","version":1,"root":{"name":"Outside"}})");

    engine::Log::SetConsoleEnabled(false);
    resources.LoadAsset(form, AssetType::Template, 0, rec.Callbacks(), 0);
    resources.LoadAsset("Assets/GameMain/QKResources/UI/Escape.prefab", AssetType::Template, 0,
                        rec.Callbacks(), 1);
    Step();
    engine::Log::SetConsoleEnabled(true);
    ASSERT_EQ(rec.calls.size(), 2u);
    ASSERT_TRUE(rec.calls[0].success) << rec.calls[0].error;
    const auto* tmpl = rec.calls[0].loaded->As<framework::TemplateAsset>();
    ASSERT_NE(tmpl, nullptr);
    EXPECT_EQ(tmpl->Logic(), "HomeForm");
    EXPECT_FALSE(rec.calls[1].success);
    // The template itself exists, so the refused include makes it a faulty asset and not a missing
    // one.
    EXPECT_EQ(rec.calls[1].status, LoadResourceStatus::AssetError);
}

TEST_F(ResourceLoad, AtlasesAndTexturesDecodeOffTheMainThreadAndCheckTheirPages) {
    // 64 by 32 pixels, the size the atlas below states for its page.
    engine::PixelBuffer page(64, 32);
    page.Fill(engine::Color{1.0f, 0.0f, 0.0f, 1.0f});
    // The page is saved directly and not through Ship, and nothing has been put into this folder
    // yet.
    std::filesystem::create_directories((tree.shipped / kStage).parent_path());
    const auto pagePath = (tree.shipped / kStage).parent_path() / "GameStage_12.png";
    ASSERT_TRUE(page.SavePng(pagePath.string()));
    // The two sprites lie side by side: the first takes the columns up to 40, the second the
    // remaining 24, which fills the width of 64. Just the second has the optional "picture"
    // rectangle.
    tree.Ship(kStage, R"({"format":"pictavo-atlas","version":1,"page":"GameStage_12.png",
        "width":64,"height":32,"sprites":[{"name":"12_bg_stage","rect":[0,0,40,32]},
        {"name":"12_fg_stage_1","rect":[40,0,24,16],"picture":[10,10,24,16]}]})");
    const std::string badAtlas =
        "Assets/GameMain/QKResources/Modules/GameStage/Atlas/GameStage_13.atlas";
    tree.Ship(badAtlas, R"({"format":"pictavo-atlas","version":1,"page":"GameStage_13.png",
        "width":64,"height":32,"sprites":[]})");
    // The atlas text above is valid and its page exists, so the failure must come from decoding
    // the page.
    tree.Ship("Assets/GameMain/QKResources/Modules/GameStage/Atlas/GameStage_13.png", "not a png");

    ResourceComponent threaded;
    threaded.Init(tree.shipped, tree.cache, 1);
    engine::Log::SetConsoleEnabled(false);
    threaded.LoadAsset(kStage, AssetType::SpriteAtlas, 1, rec.Callbacks(), 0);
    // Asset names are relative to the root and use forward slashes; generic_string yields those on
    // every platform.
    threaded.LoadAsset(pagePath.lexically_relative(tree.shipped).generic_string(),
                       AssetType::Texture, 0, rec.Callbacks(), 1);
    threaded.LoadAsset(badAtlas, AssetType::SpriteAtlas, 0, rec.Callbacks(), 2);
    threaded.Update(frame);
    ASSERT_TRUE(threaded.WaitForLoaders(pictavo_testing::HangBound(std::chrono::seconds(20))));
    threaded.Update(frame);
    engine::Log::SetConsoleEnabled(true);

    ASSERT_EQ(rec.calls.size(), 3u);
    std::map<int, Recorder::Call> byTag;
    for (const auto& c : rec.calls) byTag[c.tag] = c;
    ASSERT_TRUE(byTag[0].success) << byTag[0].error;
    const auto* atlas = byTag[0].loaded->As<framework::AtlasAsset>();
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->Atlas()->Name(), "GameStage_12");
    // Asserted first, because the next line reads through the pointer.
    ASSERT_NE(atlas->Atlas()->GetSprite("12_fg_stage_1"), nullptr);
    EXPECT_TRUE(atlas->Atlas()->GetSprite("12_fg_stage_1")->pictureRect.has_value());
    ASSERT_TRUE(byTag[1].success) << byTag[1].error;
    EXPECT_EQ(byTag[1].loaded->As<framework::TextureAsset>()->GetTexture().Width(), 64);
    EXPECT_FALSE(byTag[2].success);
    // The broken page is reported through the request for the atlas, as nobody asked for the page
    // itself.
    EXPECT_EQ(byTag[2].status, LoadResourceStatus::AssetError);
}

TEST_F(ResourceLoad, ShutdownDropsPendingLoadsAndLeavesTheComponentUsable) {
    ResourceComponent threaded;
    threaded.Init(tree.shipped, tree.cache, 2);
    for (int i = 0; i < 8; ++i) tree.Ship("A/s" + std::to_string(i) + ".txt", "x");
    for (int i = 0; i < 8; ++i) {
        threaded.LoadAsset("A/s" + std::to_string(i) + ".txt", AssetType::Text, 0, rec.Callbacks(),
                           i);
    }
    threaded.Update(frame);  // fast reads may already be delivered here
    // How many loads were delivered by now varies from run to run, so the check compares with this
    // count instead of a fixed number.
    const std::size_t before = rec.calls.size();
    threaded.Shutdown();
    // Gives a result that was read before the shutdown its chance to slip through; it must have
    // been dropped.
    threaded.Update(frame);
    EXPECT_EQ(rec.calls.size(), before) << "no callback after shutdown";
    EXPECT_EQ(threaded.LoadingAssetCount(), 0u);
    rec.calls.clear();

    // No second Init: the component keeps its folders and can load again. The tag 42 lies outside
    // the 0 to 7 used above, so a late answer to an old request could not pass for this one.
    threaded.LoadAsset("A/s0.txt", AssetType::Text, 0, rec.Callbacks(), 42);
    threaded.Update(frame);
    ASSERT_TRUE(threaded.WaitForLoaders(pictavo_testing::HangBound(std::chrono::seconds(20))));
    threaded.Update(frame);
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_TRUE(rec.calls[0].success);
    EXPECT_EQ(rec.calls[0].tag, 42);
}
