#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "BootFixture.h"
#include "engine/App.h"
#include "engine/Canvas.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Screenshot.h"
#include "engine/Text.h"
#include "framework/LocalizationComponent.h"
#include "framework/ProcedureManager.h"
#include "game/app/GameApplication.h"
#include "game/app/GameEntry.h"
#include "game/app/Procedures.h"
#include "game/data/AssetUtility.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/home/ConfirmForm.h"
#include "game/resources/LoadingForm.h"
#include "game/resources/LoadingLayer.h"
#include "game/ui/UIExtension.h"
#include "game/util/QKTimeUtils.h"

namespace game {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRoot = "Assets/GameMain/QKResources/";

// Boots the real game headless on a private copy of the shipped tree with one file
// damaged, and checks that the player is told instead of watching the loading bar.
class LaunchFailureTest : public testing::BootFixture {
public:
    LaunchFailureTest() : BootFixture("pictavo-damaged") {}

    void SetUp() override {
        BootFixture::SetUp();
        fs::copy(fs::path(PICTAVO_CONTENT_DIR) / "resources", m_Dir / "resources",
                 fs::copy_options::recursive);
    }

    fs::path Resource(const std::string& relative) const {
        return m_Dir / "resources" / (kRoot + relative);
    }

    void CutInHalf(const std::string& relative) const {
        const fs::path file = Resource(relative);
        ASSERT_TRUE(fs::exists(file)) << file;
        fs::resize_file(file, fs::file_size(file) / 2);
    }

    void FillWithNoise(const std::string& relative) const {
        const fs::path file = Resource(relative);
        ASSERT_TRUE(fs::exists(file)) << file;
        std::mt19937 random(7);
        std::string noise(fs::file_size(file), '\0');
        for (char& c : noise) c = static_cast<char>(random());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << noise;
    }

    void Boot() { Init(m_Dir / "resources"); }
    // A damaged shipped file that the content server cannot replace: the shipped tree alone.
    void BootShippedOnly() { Init(m_Dir / "resources", true); }

    static ConfirmForm* Prompt() {
        engine::Node* node = GameEntry::UIRoot()->Find(ConfirmForm::AssetName);
        return node != nullptr && node->ActiveInHierarchy() ? node->GetComponent<ConfirmForm>()
                                                            : nullptr;
    }

    static bool LoadingShown() {
        LoadingLayer* layer = LoadingForm::Current();
        return layer != nullptr && layer->GetNode().ActiveInHierarchy();
    }
};

// A damaged start-up file stops the preload with the built-in prompt, which draws above
// the loading screen; the player's retry loads the file again.
TEST_F(LaunchFailureTest, ADamagedStartUpFileIsToldAboveTheLoadingScreen) {
    struct Case {
        const char* what;
        std::function<void(LaunchFailureTest&)> damage;
        const char* logged;
    };
    const Case cases[] = {
        {"a table cut in half",
         [](LaunchFailureTest& t) { t.CutInHalf("DataTables/Bytes/StageInfo.bytes"); },
         "Can not load data table"},
        {"a dictionary of random bytes",
         [](LaunchFailureTest& t) {
             t.FillWithNoise("Localization/English/Dictionaries/Default.json");
         },
         "Can not load dictionary"},
        {"the fonts missing", [](LaunchFailureTest& t) { fs::remove_all(t.Resource("Fonts")); },
         "Can not load font"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.damage(*this);
        engine::LogCapture log;
        BootShippedOnly();
        ASSERT_TRUE(StepUntil([] { return Prompt() != nullptr; }));
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_TRUE(log.Contains("Start-up stopped:"));
        ConfirmForm* prompt = Prompt();
        EXPECT_EQ(prompt->MessageText->GetText(),
                  GameEntry::Localization().GetString("LoadFailed.Tips"));
        EXPECT_GT(ConfirmForm::SortingOrder, LoadingLayer::SortingOrder);
        EXPECT_TRUE(LoadingShown());
        // Trying again with the file still damaged tells the player again.
        prompt->OnClick(true);
        m_Game->App().StepSeconds(1.1f);
        EXPECT_TRUE(StepUntil([] { return Prompt() != nullptr; }));
    }
}

TEST_F(LaunchFailureTest, ARepairedFileLoadsOnTryAgain) {
    const fs::path table = Resource("DataTables/Bytes/StageInfo.bytes");
    const fs::path good = m_Dir / "StageInfo.bytes";
    fs::copy_file(table, good);
    CutInHalf("DataTables/Bytes/StageInfo.bytes");
    BootShippedOnly();
    ASSERT_TRUE(StepUntil([] { return Prompt() != nullptr; }));
    fs::copy_file(good, table, fs::copy_options::overwrite_existing);
    Prompt()->OnClick(true);
    m_Game->App().StepSeconds(1.1f);
    EXPECT_TRUE(StepUntil([] {
        return dynamic_cast<ProcedureMain*>(GameEntry::Procedure().CurrentProcedure()) != nullptr;
    }));
}

// With a content server, the version list knows the shipped file's bytes: a damaged copy is
// fetched again into the cache and the start goes on without asking the player.
TEST_F(LaunchFailureTest, ADamagedShippedTableIsFetchedAgainFromTheContentServer) {
    CutInHalf("DataTables/Bytes/StageInfo.bytes");
    engine::LogCapture log;
    Boot();
    ASSERT_TRUE(StepUntil([] {
        return dynamic_cast<ProcedureMain*>(GameEntry::Procedure().CurrentProcedure()) != nullptr;
    }));
    EXPECT_EQ(Prompt(), nullptr);
    EXPECT_FALSE(log.Contains("Can not load data table"));
    EXPECT_TRUE(fs::exists(m_Dir / "data/cache" / kRoot / "DataTables/Bytes/StageInfo.bytes"));
}

TEST_F(LaunchFailureTest, AMissingStagePictureShowsTheLoadErrorFormOnTop) {
    fs::remove(Resource("Modules/GameStage/Atlas/GameStage_1.png"));
    Boot();
    ASSERT_TRUE(StepUntil([] { return UIExtension::HasUIForm(UIFormId::LoadErrorForm); }));
    ASSERT_TRUE(StepUntil([] { return LoadingForm::Current()->Canvas->SortingOrder() < 0; }))
        << "the loading screen hides the load error form";
    m_Game->App().StepSeconds(0.6f);
    EXPECT_TRUE(UIExtension::HasUIForm(UIFormId::LoadErrorForm));
    EXPECT_TRUE(engine::Screenshot::SaveFrame(
        std::string(PICTAVO_TEST_OUTPUT_DIR "/load_error_over_loading.png")));
}

TEST_F(LaunchFailureTest, AFirstScreenThatCannotBeBuiltIsTold) {
    std::ofstream(Resource("Modules/Game/Prefabs/GameForm.prefab"), std::ios::trunc)
        << "{\"format\": \"pictavo-templ";
    engine::LogCapture log;
    BootShippedOnly();
    ASSERT_TRUE(StepUntil([] { return Prompt() != nullptr; }));
    EXPECT_TRUE(log.Contains("could not be opened"));
}

TEST_F(LaunchFailureTest, AMissingShippedTreeEndsTheStartWithALine) {
    fs::remove_all(m_Dir / "resources");
    engine::LogCapture log;
    GameOptions options;
    options.headless = true;
    options.dataDir = m_Dir / "data";
    options.resourceDir = m_Dir / "resources";
    GameApplication game(options);
    EXPECT_FALSE(game.Init());
    EXPECT_TRUE(log.Contains("is missing"));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The end of loading asks the download queue for today's daily picture set, once, and only
// when the device lacks it: the first start fetches it, the next start finds it.
using EndOfLoadTest = LaunchFailureTest;

TEST_F(EndOfLoadTest, TodaysDailySetIsQueuedOnlyWhenMissing) {
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present ? "set present" : "set missing");
        m_Game.reset();  // the second start keeps the first one's data folder
        Boot();
        // The daily cycle is known once the tables are in; the first screen is not open yet.
        ASSERT_TRUE(StepUntil([] {
            return dynamic_cast<ProcedureMain*>(GameEntry::Procedure().CurrentProcedure()) !=
                   nullptr;
        }));
        const std::string name = GameService::GetDailyAtlasName(QKTimeUtils::CurrentNetTime());
        std::vector<std::pair<std::string, int>> queued;
        auto& links = GameServiceLinks::Current();
        links.TryUpdateResources = [&queued, queue = links.TryUpdateResources](
                                       const std::string& group,
                                       GameServiceLinks::DownloadCallback done, int priority) {
            queued.emplace_back(group, priority);
            EXPECT_TRUE(done);
            queue(group, std::move(done), priority);
        };
        ASSERT_TRUE(StepUntil([] { return LoadingForm::Current()->Finished(); }));
        m_Game->App().StepSeconds(1.0f);
        if (present) {
            EXPECT_TRUE(queued.empty());
        } else {
            EXPECT_EQ(queued, (std::vector<std::pair<std::string, int>>{{name, 0}}));
            ASSERT_TRUE(StepUntil([&] {
                return GameService::CheckHasAsset(AssetUtility::GetAtlasAsset(name, "Modules"));
            }));
        }
    }
}

}  // namespace
}  // namespace game
