/*
 * Checks the loading screen of the real game: its bar, tips, version line and the ways it goes
 * away. Each test boots a headless game, steps its frames by hand and reads the layer that
 * LoadingForm hands out. Tests that need the screen to stay up swap the start of the first screen
 * for an empty function, then post the resource events themselves. The last one lets the real
 * first stage end the loading. The version source is static state shared by the tests, so it is
 * set before a boot and cleared after each test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "engine/App.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Screenshot.h"
#include "engine/Text.h"
#include "game/app/GameApplication.h"
#include "game/app/GameEntry.h"
#include "game/app/Procedures.h"
#include "game/app/UpdateResourceEventArgs.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/platform/PlatformComponent.h"
#include "game/resources/LoadingForm.h"
#include "game/resources/LoadingLayer.h"
#include "game/ui/UIExtension.h"
#include "game/util/QKTimeUtils.h"
#include "HangGuard.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Boots the real game headless on the built resource tree with a fresh data folder.
class LoadingScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep runs that go on side by side out of each other's folder.
        m_Dir = fs::temp_directory_path() /
                ("pictavo-loading-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
        fs::create_directories(PICTAVO_TEST_OUTPUT_DIR);
        // Set before any boot, so the version line has a known text to compare with.
        LoadingLayer::SetResourceVersionSource([] { return std::string("1_2_3_45"); });
    }

    void TearDown() override {
        // The game goes first, because it works in the data folder that is deleted below.
        m_Game.reset();
        LoadingLayer::SetResourceVersionSource({});
        fs::remove_all(m_Dir);
    }

    void Boot() {
        GameOptions options;
        options.headless = true;
        options.dataDir = m_Dir;
        // The built tree is used in place, not copied, so a test here must not change its files.
        options.resourceDir = fs::path(PICTAVO_CONTENT_DIR) / "resources";
        options.contentDir = PICTAVO_CONTENT_DIR;
        m_Game = std::make_unique<GameApplication>(options);
        ASSERT_TRUE(m_Game->Init());
    }

    // Assets are read on worker threads: wait up to 20 s of wall time.
    bool StepUntil(const std::function<bool()>& done) {
        const auto deadline = pictavo_testing::HangDeadline(std::chrono::seconds(20));
        // The condition is tested before the first step, so one that already holds costs no frame,
        // and it must cope with the state right after boot.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            m_Game->App().Step();
        }
        return true;
    }

    static void Shot(const char* name) {
        // The slash is joined to the folder at compile time, so the macro has to be a string
        // literal.
        EXPECT_TRUE(engine::Screenshot::SaveFrame(std::string(PICTAVO_TEST_OUTPUT_DIR "/") + name));
    }

    fs::path m_Dir;
    std::unique_ptr<GameApplication> m_Game;
};

TEST_F(LoadingScreenTest, CreepsWithTipsUntilTheFirstScreenReportsThenHidesForGood) {
    // Boot steps no frame, which leaves room to replace the first screen before the game reaches
    // it.
    Boot();
    // No first screen: the bar waits at 0.9 until this test reports the end of loading.
    ProcedureMain::StartGame() = [] {};
    m_Game->App().Step();
    LoadingLayer* layer = LoadingForm::Current();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->GetNode().ActiveInHierarchy());
    EXPECT_EQ(layer->Fill(), 0.0f);
    EXPECT_EQ(layer->VersionText->GetText(),
              "gv:" + GameEntry::GamePlatform().VerName + " rv:1_2_3_45");

    ASSERT_TRUE(StepUntil([&] { return layer->mCanShowTipsText; }));
    const std::string firstTip = layer->Tips->GetText();
    EXPECT_FALSE(firstTip.empty());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // npos means the text does not begin with the key.
    EXPECT_EQ(firstTip.rfind("LoadTips", 0), std::string::npos)
        << "the tip shows its key: " << firstTip;

    // Half the bar in 2.5 s, 0.8 after about 4.6 s, 0.9 after about 6.6 s; then it waits.
    m_Game->App().StepFrames(150);
    EXPECT_NEAR(layer->Fill(), 0.5f, 0.02f);
    EXPECT_EQ(layer->TipText->GetText().back(), '%');
    m_Game->App().StepSeconds(0.5f);
    Shot("loading_screen.png");
    m_Game->App().StepSeconds(1.6f);
    EXPECT_NEAR(layer->Fill(), 0.8f, 0.02f);
    m_Game->App().StepSeconds(3.0f);
    EXPECT_GE(layer->Fill(), 0.9f);
    // A full second after reaching 0.9 the bar must still be there, which shows that it waits and
    // does not merely creep slowly.
    EXPECT_LT(layer->Fill(), 0.905f);
    EXPECT_EQ(layer->TipText->GetText().rfind("90.0", 0), 0u) << layer->TipText->GetText();
    m_Game->App().StepSeconds(0.6f);
    EXPECT_NE(layer->Tips->GetText(), firstTip) << "the tip did not change after 8 s";

    // The end of loading asks the resource queue for today's daily set.
    auto& update = GameServiceLinks::Current().TryUpdateResources;
    // A copy of the real link, since the reference above is about to be overwritten; the wrapper
    // notes each request and passes it on.
    const auto queue = update;
    std::vector<std::pair<std::string, int>> asked;
    update = [&](const std::string& name, GameServiceLinks::DownloadCallback done, int priority) {
        asked.emplace_back(name, priority);
        if (queue) queue(name, std::move(done), priority);
    };
    bool finished = false;
    UpdateResourceEventArgs::Post(this, UpdateResourceEventType::LoadResourceFinish,
                                  std::function<void()>([&] { finished = true; }));
    // Hiding is not immediate: after 3 frames the layer is still up and the callback has not run,
    // and by frame 9 both have changed.
    m_Game->App().StepFrames(3);
    EXPECT_TRUE(layer->GetNode().ActiveInHierarchy());
    EXPECT_FALSE(finished);
    m_Game->App().StepFrames(6);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(layer->GetNode().ActiveInHierarchy());
    const std::string today = GameService::GetDailyAtlasName(QKTimeUtils::CurrentNetTime());
    // Comparing the whole list also proves that there was one request only, with priority 0.
    EXPECT_EQ(asked, (std::vector<std::pair<std::string, int>>{{today, 0}}));
    // The wrapper refers to locals of this test, while the game lives until TearDown, so the real
    // link must be back before the body ends. The checks in between are EXPECTs, which do not
    // return early and skip this.
    update = queue;

    // Later reports (each opening of the home screen) reach nothing.
    UpdateResourceEventArgs::Post(this, UpdateResourceEventType::LoadResourceFinish);
    UpdateResourceEventArgs::Post(this, UpdateResourceEventType::LoadResource);
    m_Game->App().StepFrames(3);
    // The layer is hidden, not destroyed, so the pointer taken at the start can still be read.
    EXPECT_FALSE(layer->GetNode().ActiveInHierarchy());
}

TEST_F(LoadingScreenTest, VersionLineNamesTheResourcesTheGameRunsOn) {
    // The game itself sets no source: the line must still name a version, not end in "rv:".
    LoadingLayer::SetResourceVersionSource({});
    Boot();
    ProcedureMain::StartGame() = [] {};
    m_Game->App().Step();
    LoadingLayer* layer = LoadingForm::Current();
    ASSERT_NE(layer, nullptr);
    const std::string prefix = "gv:" + GameEntry::GamePlatform().VerName + " rv:";
    const std::string line = layer->VersionText->GetText();
    // Has to stop the test on failure: substr below throws if the line is shorter than the prefix.
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    // The whole remainder must match, so 1_2_3_45 passes while an empty version or trailing text
    // fails.
    EXPECT_TRUE(std::regex_match(line.substr(prefix.size()), std::regex(R"(\d+_\d+_\d+_\d+)")))
        << line;
}

TEST_F(LoadingScreenTest, CloseLoadingHidesItAtOnce) {
    Boot();
    ProcedureMain::StartGame() = [] {};
    ASSERT_TRUE(StepUntil([] {
        // The null test comes first because this runs before any frame was stepped, when there may
        // be no layer yet.
        return LoadingForm::Current() != nullptr && LoadingForm::Current()->mCanShowTipsText;
    }));
    UpdateResourceEventArgs::Post(this, UpdateResourceEventType::CloseLoading);
    // One frame is enough here, unlike the normal end of loading, which keeps the layer up for
    // more than three.
    m_Game->App().StepFrames(1);
    EXPECT_FALSE(LoadingForm::Current()->GetNode().ActiveInHierarchy());
}

TEST_F(LoadingScreenTest, ANewPlayerSeesItGiveWayToTheFirstStage) {
    Boot();
    m_Game->App().StepFrames(2);
    Shot("loading_first_frames.png");
    // The real first screen starts in this test, so the stage form opens while the layer may still
    // be closing; hence the separate wait for the layer to finish.
    ASSERT_TRUE(StepUntil([] { return UIExtension::HasUIForm(UIFormId::GameForm); }));
    LoadingLayer* layer = LoadingForm::Current();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(StepUntil([&] { return layer->Finished(); }));
    EXPECT_FALSE(layer->GetNode().ActiveInHierarchy());
    m_Game->App().StepSeconds(0.5f);
    Shot("loading_then_first_stage.png");
}

}  // namespace
}  // namespace game
