// The storage page over a small version list of real packs: sizes by kind, cleanups that
// keep shipped pictures and those in play, and the offline download through a downloader
// that copies the files from the built content-server tree.

#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "CopyingUpdater.h"
#include "DialogFormTestBase.h"
#include "framework/ResourceComponent.h"
#include "framework/ResourcePath.h"
#include "framework/ResourceUpdater.h"
#include "framework/SettingComponent.h"
#include "framework/VersionList.h"
#include "game/home/MsgDialog.h"
#include "game/home/ResourceManageForm.h"
#include "game/resources/OfflineDownloadService.h"
#include "game/resources/ResourceStorage.h"
#include "game/util/QKTimeUtils.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using State = OfflineDownloadService::State;
using testing::CopyingUpdater;
using testing::ServerFolder;

// Fixture that narrows the booted game to the seven groups in kGroups and replaces its downloader
// with a CopyingUpdater the test steers through m_Control. Sizes are read from the cache folder,
// the downloaded marks from the player record, and the job from its own service and its stored
// setting, so a test can check that these agree.
class ResourceManageFormTest : public testing::DialogFormTestBase {
protected:
    // Stages (one shipped), their list icons, a daily picture and an album picture.
    const std::vector<std::string> kGroups = {"GameStage_5",  "GameStage_10", "GameStage_11",
                                              "GameStage_12", "GameStageS_2", "GameDaily_20230901",
                                              "GameTheme_2_2"};

    void SetUp() override {
        DialogFormTestBase::SetUp();
        // A fatal assertion in the base SetUp ends just that function, so the failure has to be
        // checked here before the game's components are used.
        if (HasFatalFailure()) return;
        std::ifstream in(ServerFolder() / framework::VersionList::kFileName);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        // The full list comes from the same server folder the packs are installed from, so its
        // group names and lengths describe real files.
        const auto full = framework::VersionList::Parse(text.str(), "versionlist.json", error);
        ASSERT_TRUE(full) << error;
        std::vector<framework::VersionList::File> files;
        // Files of other groups must go, because each listed file that is neither shipped nor
        // cached would add to the missing bytes and to the offline job.
        for (const auto& file : full->Files()) {
            if (std::find(kGroups.begin(), kGroups.end(), file.group) != kGroups.end())
                files.push_back(file);
        }
        auto& resources = GameEntry::Resource();
        resources.SetPackageMode(false);
        // The narrowed list keeps the internal resource version of the full one, so only its
        // contents differ.
        resources.SetVersionList(framework::VersionList(full->InternalResourceVersion(), files));
        // The resource component takes ownership of the updater, so the settings shared with it
        // live in a separate object that the test can still reach.
        m_Control = std::make_shared<CopyingUpdater::Control>();
        resources.SetResourceUpdater(std::make_unique<CopyingUpdater>(m_Control));
        // Nothing protected by accident: today's daily is not in the fixture.
        ASSERT_NE(GameService::GetDailyAtlasName(QKTimeUtils::CurrentNetTime()),
                  "GameDaily_20230901");
        // The service is a single instance for the whole process. Destroying its state here and
        // again in TearDown keeps the job of one test out of the next.
        OfflineDownloadService::Instance().DoDestroy();
    }
    void TearDown() override {
        // This runs before the base TearDown, while the resource and setting components the job
        // works with still exist.
        OfflineDownloadService::Instance().DoDestroy();
        DialogFormTestBase::TearDown();
    }

    // Puts the groups' files into the cache as finished downloads.
    void Download(const std::vector<std::string>& groups) {
        testing::InstallGroups(App(), *m_Control, groups);
    }
    // Sums the group's files that exist under the writable path. A shipped copy under the
    // read-only path does not count, so 0 means the cache holds none of the group's bytes even
    // where the game can still show it.
    std::int64_t CachedBytes(const std::string& group) const {
        std::int64_t bytes = 0;
        auto& resources = GameEntry::Resource();
        for (const auto& name : resources.GetResourceGroupFiles(group)) {
            const fs::path file = framework::ResourcePath::Join(resources.ReadWritePath(), name);
            if (fs::exists(file)) bytes += static_cast<std::int64_t>(fs::file_size(file));
        }
        return bytes;
    }
    // Looks in the player's download list and not on disk. A cleanup has to change both, which is
    // why the tests check this next to CachedBytes.
    bool Recorded(const std::string& group) const {
        const auto& list = PlayerService::Instance().Data.DownloadList;
        return std::find(list.begin(), list.end(), group) != list.end();
    }
    ResourceManageForm& OpenPage() {
        auto& form = Open<ResourceManageForm>(UIFormId::ResManageFrom);
        Settle(form);
        return form;
    }
    // Steps until the page's scans and removals are done.
    void Settle(ResourceManageForm& form) {
        // Both conditions are needed: a page that has just opened may not be working yet and still
        // have no scan, while an old scan may be present during a removal. The frame limit turns a
        // page that never finishes into a failed assertion instead of a hang.
        for (int i = 0; i < kLoadFrames && (form.Working() || !form.LastScan()); ++i) App().Step();
        // Two more frames give the page time to put the finished scan into its labels and buttons.
        App().StepFrames(2);
        ASSERT_TRUE(form.LastScan());
    }
    // Lets the job count what it has to fetch (a worker thread, however long the machine
    // takes), then steps `frames` frames of downloading.
    void StepJob(int frames) {
        // Planning runs on another thread, so no fixed number of frames is sure to cover it.
        // Waiting for it first makes the frame count that follows mean download frames alone.
        for (int i = 0; i < kLoadFrames && OfflineDownloadService::Instance().Planning(); ++i)
            App().Step();
        App().StepFrames(1);
        for (int i = 0; i < frames; ++i) App().Step();
    }
    // Returns the stored text as it is, so a test can see what a next start would read,
    // independent of the state the live service reports.
    std::string StoredJob() const {
        return GameEntry::Setting().GetString(OfflineDownloadService::SettingKey);
    }

    // Shared with the updater inside the resource component. Tests write completeAtMost and
    // failOnce to hold back or fail packs, and read completed and requested to see what the job
    // did.
    std::shared_ptr<CopyingUpdater::Control> m_Control;
};

TEST_F(ResourceManageFormTest, ShowsTheDownloadedPacksByKindWithTheirSizes) {
    Download({"GameStage_10", "GameStage_11", "GameStageS_2", "GameDaily_20230901"});
    ResourceManageForm& form = OpenPage();
    const auto& scan = *form.LastScan();
    // GameStageS_2 counts as a stage pack, so the stage row covers three of the four downloaded
    // groups and the daily row the fourth.
    const std::int64_t stages =
        CachedBytes("GameStage_10") + CachedBytes("GameStage_11") + CachedBytes("GameStageS_2");
    // Without this check, an install that copied nothing would let the size comparisons below pass
    // as 0 against 0.
    ASSERT_GT(stages, 0);
    EXPECT_EQ(scan.KindBytes(PackKind::Stage), stages);
    EXPECT_EQ(scan.KindPacks(PackKind::Stage), 3);
    EXPECT_EQ(scan.KindBytes(PackKind::Daily), CachedBytes("GameDaily_20230901"));
    EXPECT_EQ(scan.KindPacks(PackKind::Album), 0);
    EXPECT_EQ(scan.TotalBytes(), stages + CachedBytes("GameDaily_20230901"));
    // Still to fetch: stage 12 and the album picture; stage 5 comes with the game.
    EXPECT_EQ(scan.MissingBytes(), [&] {
        std::int64_t bytes = 0;
        // The expected size is summed from the list's lengths, since packs that are not downloaded
        // have no files to measure.
        for (const auto& file : GameEntry::Resource().GetVersionList()->Files())
            if (file.group == "GameStage_12" || file.group == "GameTheme_2_2") bytes += file.length;
        return bytes;
    }());

    EXPECT_EQ(TextAt(form, "Panel/StageRow/Size"),
              GameEntry::Localization().GetString("ResPackSizeKey", "3",
                                                  ResourceStorage::FormatSize(stages)));
    EXPECT_EQ(TextAt(form, "Panel/TotalRow/Size"), ResourceStorage::FormatSize(scan.TotalBytes()));
    // No job has been started, so the status line shows how much an offline download would fetch.
    EXPECT_EQ(TextAt(form, "Panel/Status"),
              GameEntry::Localization().GetString(
                  "ResOfflineSizeKey", ResourceStorage::FormatSize(scan.MissingBytes())));
    Shot("ResManageFrom_sizes");
}

// Deletes twice on one page, first the stages and then everything, and checks after each what is
// gone from disk and from the record and what has to stay.
TEST_F(ResourceManageFormTest, DeleteKeepsShippedPicturesAndTheStagesInPlay) {
    Download({"GameStage_10", "GameStage_11", "GameStage_12", "GameStageS_2", "GameDaily_20230901",
              "GameTheme_2_2"});
    // A downloaded copy of a shipped stage, and stage 11 next to play.
    const auto& resources = GameEntry::Resource();
    for (const auto& name : resources.GetResourceGroupFiles("GameStage_5")) {
        const fs::path target = framework::ResourcePath::Join(resources.ReadWritePath(), name);
        // copy_file creates no folders, so the target's parent must exist first. The copy gives
        // the shipped stage cached bytes, which the cleanup could then remove.
        fs::create_directories(target.parent_path());
        fs::copy_file(framework::ResourcePath::Join(resources.ReadOnlyPath(), name), target);
    }
    // Stage 11 comes first and is the next to play. Stage 12 is unsolved as well but further back,
    // so it shows that being unsolved is not enough to be kept.
    GameService::Instance().UnsolvedStageIdList = {11, 12};
    ResourceManageForm& form = OpenPage();

    TapAt(form, "Panel/StageRow/DeleteBtn");
    // The notice of the freed space comes once the files are gone.
    for (int i = 0; i < kLoadFrames && !IsOpen(UIFormId::MsgDialog); ++i) App().Step();
    EXPECT_TRUE(IsOpen(UIFormId::MsgDialog));
    // The page scans again after a removal, and the counts below have to come from that later
    // scan.
    Settle(form);
    EXPECT_EQ(CachedBytes("GameStage_10"), 0);
    EXPECT_EQ(CachedBytes("GameStage_12"), 0);
    EXPECT_GT(CachedBytes("GameStage_11"), 0) << "the next stage to play is kept";
    EXPECT_GT(CachedBytes("GameStageS_2"), 0) << "its list icons are kept";
    EXPECT_GT(CachedBytes("GameStage_5"), 0) << "a shipped stage is never touched";
    EXPECT_GT(CachedBytes("GameDaily_20230901"), 0) << "only stages were asked for";
    // The record knows what is gone, so the game fetches it again on demand.
    EXPECT_FALSE(Recorded("GameStage_10"));
    EXPECT_FALSE(Recorded("GameStage_12"));
    EXPECT_TRUE(Recorded("GameStage_11"));
    // Stage 12 does not come with the game, so once its cached files are gone the group can no
    // longer count as ready.
    EXPECT_FALSE(resources.IsResourceGroupReady("GameStage_12"));
    // The three packs left are the cached copy of stage 5, stage 11 and the list icons in
    // GameStageS_2.
    EXPECT_EQ(form.LastScan()->KindPacks(PackKind::Stage), 3);
    // Waits half a second longer than the notice stays up, so it is no longer over the page when
    // the next button is tapped.
    App().StepSeconds(MsgDialog::ShowSeconds + 0.5f);

    TapAt(form, "Panel/TotalRow/DeleteAllBtn");
    Settle(form);
    EXPECT_EQ(CachedBytes("GameDaily_20230901"), 0);
    EXPECT_EQ(CachedBytes("GameTheme_2_2"), 0);
    EXPECT_GT(CachedBytes("GameStage_11"), 0);
    EXPECT_FALSE(Recorded("GameDaily_20230901"));
    // Nothing left that may go: the buttons say so.
    EXPECT_FALSE(form.GetNode()
                     .Find("Panel/TotalRow/DeleteAllBtn")
                     ->GetComponent<engine::Button>()
                     ->IsInteractable());

    // The picture on the board is kept too.
    Start(2);
    // GameStage_2 is not among the fixture's groups, so there is no cached file to look for and
    // the protected set is asked directly.
    EXPECT_TRUE(ResourceStorage::ProtectedGroups().contains("GameStage_2"));
}

// One job goes through running, paused, running, stopped and done. Six of the seven groups have to
// be fetched, since GameStage_5 is shipped.
TEST_F(ResourceManageFormTest, OfflineDownloadPausesResumesAndGoesOnAfterARestart) {
    ResourceManageForm& form = OpenPage();
    // The updater completes two packs and then holds the third, which freezes the job at a known
    // point in the middle.
    m_Control->completeAtMost = 2;
    TapAt(form, "Panel/OfflineBtn");
    StepJob(60);
    auto& job = OfflineDownloadService::Instance();
    EXPECT_EQ(job.GetState(), State::Running);
    EXPECT_EQ(m_Control->completed, 2);
    EXPECT_TRUE(job.Busy()) << "the third group waits in the downloader";
    EXPECT_GT(job.DoneBytes(), 0);
    EXPECT_LT(job.DoneBytes(), job.TotalBytes());
    EXPECT_EQ(TextAt(form, "Panel/OfflineBtn/Label"), Localized("ResPauseKey"));

    // Pause: the group in flight finishes, no further one starts.
    TapAt(form, "Panel/OfflineBtn");
    EXPECT_EQ(job.GetState(), State::Paused);
    // The quotes belong to the search, so it matches the JSON value and not a part of some other
    // word.
    EXPECT_NE(StoredJob().find("\"paused\""), std::string::npos) << StoredJob();
    // Lifting the limit lets the held pack finish. The 30 frames after it would also show a fourth
    // request if the pause did not hold.
    m_Control->completeAtMost = INT_MAX;
    StepJob(30);
    // Two packs finished before the pause and one was in flight, which makes three requests.
    EXPECT_EQ(m_Control->requested.size(), 3u);
    EXPECT_FALSE(job.Busy());
    EXPECT_EQ(TextAt(form, "Panel/OfflineBtn/Label"), Localized("ResResumeKey"));

    // Resume, then stop the game half way: the stored job is "running"; the next start
    // drops what was in flight and goes on from what is on disk.
    TapAt(form, "Panel/OfflineBtn");
    // With three packs finished the limit becomes 4, so one more may complete and the one after it
    // is still in flight when the game stops.
    m_Control->completeAtMost = m_Control->completed + 1;
    StepJob(30);
    EXPECT_NE(StoredJob().find("\"running\""), std::string::npos) << StoredJob();
    const std::int64_t total = job.TotalBytes();
    // Shutdown plays the exit and ResumeAfterStart the next launch. The limit is lifted between
    // the two, because lifting it earlier could let the held pack finish before the stop.
    GameEntry::Resource().GetResourceUpdater()->Shutdown();
    m_Control->completeAtMost = INT_MAX;
    job.ResumeAfterStart();
    StepJob(60);
    EXPECT_EQ(job.GetState(), State::Done);
    // The total still includes the packs fetched before the stop. Were it counted again from what
    // is missing, it would come out smaller.
    EXPECT_EQ(job.TotalBytes(), total) << "the job's size survives the restart";
    EXPECT_EQ(job.DoneBytes(), total);
    for (const auto& group : kGroups) {
        EXPECT_TRUE(GameEntry::Resource().IsResourceGroupReady(group)) << group;
        // The shipped stage is ready without a download, so no entry in the record is expected for
        // it.
        if (group != "GameStage_5") {
            EXPECT_TRUE(Recorded(group)) << group;
        }
    }
    Settle(form);
    EXPECT_EQ(TextAt(form, "Panel/Status"), Localized("ResOfflineDoneKey"));
    Shot("ResManageFrom_done");
}

TEST_F(ResourceManageFormTest, AFailedPackPausesTheJobWithAMessageAndResumeRetriesIt) {
    ResourceManageForm& form = OpenPage();
    // The pack fails on its first attempt alone, so the second tap on the same button can succeed
    // without changing the updater again.
    m_Control->failOnce = {"GameStage_11"};
    TapAt(form, "Panel/OfflineBtn");
    StepJob(60);
    auto& job = OfflineDownloadService::Instance();
    EXPECT_EQ(job.GetState(), State::Paused);
    EXPECT_EQ(job.FailedGroup(), "GameStage_11");
    // The failure message takes the place of the remaining size in the status line.
    EXPECT_EQ(TextAt(form, "Panel/Status"), Localized("ResOfflineFailedKey"));
    EXPECT_FALSE(GameEntry::Resource().IsResourceGroupReady("GameStage_11"));
    TapAt(form, "Panel/OfflineBtn");
    StepJob(60);
    EXPECT_EQ(job.GetState(), State::Done);
    EXPECT_TRUE(GameEntry::Resource().IsResourceGroupReady("GameStage_11"));
}

TEST_F(ResourceManageFormTest, AStoredJobIsReadBackAndAnUnreadableOneIsLeftAlone) {
    auto& setting = GameEntry::Setting();
    auto& job = OfflineDownloadService::Instance();
    struct Case {
        const char* stored;
        State state;
    };
    // The cases run on one service instance, so each read also has to replace the state left by
    // the case before: the first ends paused and the second must come out idle. In the third the
    // total is text instead of a number, so the job is not taken up although its state says
    // running.
    const Case cases[] = {
        {R"({"state":"paused","totalBytes":1000})", State::Paused},
        {R"({"state":"done","totalBytes":5})", State::Idle},  // new packs since: not done
        {R"({"state":"running","totalBytes":"x"})", State::Idle},
        {"not json", State::Idle},
    };
    for (const auto& c : cases) {
        setting.SetString(OfflineDownloadService::SettingKey, c.stored);
        job.ResumeAfterStart();
        StepJob(20);
        EXPECT_EQ(job.GetState(), c.state) << c.stored;
        // The request list is not cleared between cases, so this covers the earlier ones too.
        EXPECT_TRUE(m_Control->requested.empty()) << c.stored << ": nothing may download";
    }
    // The last case's text is still stored here, which shows that reading it did not overwrite it.
    EXPECT_EQ(StoredJob(), "not json") << "an unreadable job is kept as it was";
}

}  // namespace
}  // namespace game
