// The download progress form over the real game: it asks the resource update queue for the
// picture, shows the bytes of the files started so far, runs the continuation and closes on
// success; a failure brings the network error form over it, whose "Try again" asks again
// and then succeeds. The resource manager is a fake: the test starts files, reports
// progress and completes the group as a downloader would.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "DialogFormTestBase.h"
#include "engine/Image.h"
#include "framework/ResourceUpdateChangedEventArgs.h"
#include "framework/ResourceUpdateFailureEventArgs.h"
#include "framework/ResourceUpdateStartEventArgs.h"
#include "game/home/NetErrorForm.h"
#include "game/resources/DownloadResForm.h"
#include "game/resources/UpdateResourceService.h"

namespace game::testing {
namespace {

constexpr const char* kGroup = "GameStage_10";
const std::string kAtlas = "Assets/GameMain/QKResources/Modules/GameStage/Atlas/GameStage_10.atlas";
const std::string kPage = "Assets/GameMain/QKResources/Modules/GameStage/Atlas/GameStage_10.png";

class DownloadResFormTest : public DialogFormTestBase {
protected:
    void SetUp() override {
        DialogFormTestBase::SetUp();
        if (HasFatalFailure()) return;
        Queue().DoDestroy();
        Queue().SetGroupUpdater([this](const std::string& group, auto complete) {
            started.push_back(group);
            running.emplace_back(group, std::move(complete));
        });
        GameService::Instance().CurGameMode = GameMode::SpotDifference;
        GameService::Instance().CurStageId = 10;
    }
    void TearDown() override {
        Queue().DoDestroy();
        Queue().SetGroupUpdater({});
        DialogFormTestBase::TearDown();
    }
    static UpdateResourceService& Queue() { return UpdateResourceService::Instance(); }

    DownloadResForm& OpenForm() {
        DownloadResData data;
        data.type = DownloadType::MainGameStage;
        data.resName = kGroup;
        data.successCallback = [this] { ++continued; };
        DownloadResForm& form = Open<DownloadResForm>(UIFormId::DownloadResForm, data);
        // The icon's UI atlas may still be on its way on a first start.
        for (int i = 0; i < kFormFrames && !form.StageIcon->GetSprite(); ++i) App().Step();
        return form;
    }
    std::string Progress() {
        DownloadResForm* form = Get<DownloadResForm>(UIFormId::DownloadResForm);
        return form != nullptr ? TextAt(*form, "Panel/LoadSlider/ProgressTxt") : "<closed>";
    }
    void Fire(framework::GameEventArgs* e) {
        GameEntry::Event().Fire(nullptr, e);
        App().StepFrames(2);
    }
    void StartFile(const std::string& file, std::int64_t length) {
        Fire(framework::ResourceUpdateStartEventArgs::Create(file, kGroup, "file:///x", 0, length,
                                                             0));
    }
    void Progressed(const std::string& file, std::int64_t done, std::int64_t length) {
        Fire(framework::ResourceUpdateChangedEventArgs::Create(file, kGroup, "file:///x", done,
                                                               length));
    }
    void FileFailed(int retry, int total) {
        Fire(framework::ResourceUpdateFailureEventArgs::Create(
            kPage, kGroup, "file:///x", retry, total, "Couldn't connect to server"));
    }
    void CompleteLast(bool result) {
        ASSERT_FALSE(running.empty());
        auto [group, done] = std::move(running.back());
        running.pop_back();
        done(group, result);
        App().StepFrames(2);
    }
    std::vector<std::string> started;
    std::vector<std::pair<std::string, std::function<void(const std::string&, bool)>>> running;
    int continued = 0;
};

TEST_F(DownloadResFormTest, ShowsStartedFilesThenRunsTheContinuationAndCloses) {
    OpenForm();
    EXPECT_EQ(Progress(), "0/0");
    // The stage's small picture is fetched too, behind the stage itself.
    ASSERT_EQ(started, (std::vector<std::string>{kGroup}));
    EXPECT_TRUE(Queue().IsQueued("GameStageS_2"));

    StartFile(kAtlas, 1536);
    EXPECT_EQ(Progress(), "0 B/1.50 KB");
    Progressed(kAtlas, 1536, 1536);
    StartFile(kPage, 1048576);
    Progressed(kPage, 524288, 1048576);
    EXPECT_EQ(Progress(), "513.50 KB/1.00 MB");
    EXPECT_NEAR(Get<DownloadResForm>(UIFormId::DownloadResForm)->Progress(), 525824.0 / 1050112.0,
                1e-4);
    Shot("download-form");
    // Progress of another group leaves the form as it is.
    Fire(framework::ResourceUpdateChangedEventArgs::Create("Other.png", "GameDaily_1", "file:///x",
                                                           7, 9));
    EXPECT_EQ(Progress(), "513.50 KB/1.00 MB");

    CompleteLast(true);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(Progress(), "1.00 MB/1.00 MB");
    EXPECT_EQ(Get<DownloadResForm>(UIFormId::DownloadResForm)->Progress(), 1.0f);
    EXPECT_TRUE(PlayerService::Instance().HasDownloadAsset(kGroup));
    App().StepSeconds(0.5f);
    EXPECT_FALSE(IsOpen(UIFormId::DownloadResForm));
}

TEST_F(DownloadResFormTest, FailureShowsTheNetworkErrorAndTryAgainSucceeds) {
    OpenForm();
    StartFile(kPage, 4096);
    FileFailed(1, 3);  // the resource manager tries again by itself
    NetErrorForm& error = WaitFor<NetErrorForm>(UIFormId::NetErrorForm);
    EXPECT_TRUE(IsOpen(UIFormId::DownloadResForm));
    EXPECT_EQ(TextAt(error, "Panel/OkBtn/Label"), Localized("TryagainKey"));
    Shot("download-form-net-error");

    FileFailed(3, 3);  // retries used up: the request is gone, the form waits for the player
    EXPECT_FALSE(Queue().IsQueued(kGroup));
    CompleteLast(false);
    EXPECT_EQ(continued, 0);
    ASSERT_TRUE(IsOpen(UIFormId::NetErrorForm));

    TapAt(error, "Panel/OkBtn");
    App().StepSeconds(0.3f);
    EXPECT_FALSE(IsOpen(UIFormId::NetErrorForm));
    ASSERT_TRUE(IsOpen(UIFormId::DownloadResForm));
    EXPECT_EQ(std::count(started.begin(), started.end(), kGroup), 2);
    StartFile(kPage, 4096);
    Progressed(kPage, 4096, 4096);
    CompleteLast(true);
    EXPECT_EQ(continued, 1);
    App().StepSeconds(0.5f);
    EXPECT_FALSE(IsOpen(UIFormId::DownloadResForm));
}

TEST_F(DownloadResFormTest, ClosingDuringPlayGoesHomeAndOnlyStopsTheFormsUpdates) {
    Start(1);
    GameService::Instance().CurStageId = 10;
    DownloadResForm& form = OpenForm();
    StartFile(kAtlas, 2048);
    EXPECT_EQ(Queue().FindRequest(kGroup)->CallBack.size(), 2u);
    TapAt(form, "Panel/CloseBtn");
    App().StepSeconds(0.5f);
    EXPECT_FALSE(IsOpen(UIFormId::DownloadResForm));
    EXPECT_FALSE(IsOpen(UIFormId::GameForm));
    // The update goes on for the player record.
    ASSERT_TRUE(Queue().IsQueued(kGroup));
    EXPECT_EQ(Queue().FindRequest(kGroup)->CallBack.size(), 1u);
    CompleteLast(true);
    EXPECT_EQ(continued, 0);
    EXPECT_TRUE(PlayerService::Instance().HasDownloadAsset(kGroup));
}

TEST(DownloadResFormSizeText, UsesBinaryUnitsWithTwoDecimals) {
    const std::vector<std::pair<std::int64_t, std::string>> cases{
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "1.00 KB"},
        {1536, "1.50 KB"},
        {1048575, "1024.00 KB"},
        {1048576, "1.00 MB"},
        {1073741823, "1024.00 MB"},
        {1073741824, "1.00 GB"},
        {5368709120, "5.00 GB"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(DownloadResForm::SizeText(bytes), text) << bytes;
}

}  // namespace
}  // namespace game::testing
