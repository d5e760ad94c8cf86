#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Screenshot.h"
#include "engine/Text.h"
#include "framework/ProcedureManager.h"
#include "framework/ResourceComponent.h"
#include "framework/SettingComponent.h"
#include "framework/UIComponent.h"
#include "game/app/GameApplication.h"
#include "game/app/GameEntry.h"
#include "game/app/Procedures.h"
#include "game/data/AssetUtility.h"
#include "game/home/MessageForm.h"
#include "game/home/SaveFailureNotice.h"
#include "game/ui/UIExtension.h"
#include "HangGuard.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Boots the real game headless on a private copy of the built resource tree, so a test may
// break a file without touching the build's content.
class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = fs::temp_directory_path() /
                ("pictavo-launch-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_Dir);
        const fs::path built = fs::path(PICTAVO_CONTENT_DIR) / "resources";
        ASSERT_TRUE(fs::is_directory(built)) << "the content build is missing: " << built;
        fs::create_directories(m_Dir / "data");
        fs::create_directories(m_Dir / "resources/Assets/GameMain");
        fs::copy(built / "Assets/GameMain/Builtin", m_Dir / "resources/Assets/GameMain/Builtin",
                 fs::copy_options::recursive);
        fs::copy(built / "Assets/GameMain/QKResources", m_Dir / "resources/Assets/GameMain/QKResources",
                 fs::copy_options::recursive);
    }

    void TearDown() override {
        m_Game.reset();
        fs::remove_all(m_Dir);
    }

    fs::path Resource(const std::string& assetPath) const { return m_Dir / "resources" / assetPath; }

    // Steps frames until `done` holds; assets are read on worker threads, so the number of
    // frames that takes depends on the machine: wait up to 20 s of wall time.
    bool StepUntil(const std::function<bool()>& done) {
        const auto deadline = pictavo_testing::HangDeadline(std::chrono::seconds(20));
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            m_Game->App().Step();
        }
        return true;
    }

    void Boot(int frames = 90, bool shippedOnly = false) {
        GameOptions options;
        options.headless = true;
        options.shippedOnly = shippedOnly;
        options.dataDir = m_Dir / "data";
        options.resourceDir = m_Dir / "resources";
        options.contentDir = PICTAVO_CONTENT_DIR;
        m_Game = std::make_unique<GameApplication>(options);
        ASSERT_TRUE(m_Game->Init());
        m_Game->App().StepFrames(frames);
    }

    void BootToMain() {
        Boot(1);
        ASSERT_TRUE(StepUntil([this] { return InMain(); }));
        m_Game->App().StepFrames(30);
    }

    bool InMain() const {
        return dynamic_cast<ProcedureMain*>(GameEntry::Procedure().CurrentProcedure()) != nullptr;
    }

    fs::path m_Dir;
    std::unique_ptr<GameApplication> m_Game;
};

TEST_F(LaunchTest, ANewPlayerBootsThroughThePreloadIntoTheFirstStage) {
    BootToMain();
    ASSERT_TRUE(StepUntil([] { return UIExtension::HasUIForm(UIFormId::GameForm); }));
    EXPECT_FALSE(UIExtension::HasUIForm(UIFormId::HomeForm));
    EXPECT_EQ(GameEntry::Setting().GetString("Setting.Language"), "English");
    EXPECT_TRUE(fs::exists(m_Dir / "data/settings.json"));
    // The text system reads the font files itself; the start keeps no copy of their bytes.
    for (const char* font : {"371-CAI978", "Berlin Sans FB Demi"})
        EXPECT_EQ(GameEntry::Resource().AssetReferenceCount(AssetUtility::GetFontAsset(font)), 0)
            << font;
}

TEST_F(LaunchTest, TheFormRootFollowsTheWindowShape) {
    BootToMain();
    for (const auto& [w, h] : {std::pair{720, 1600}, std::pair{1280, 800}, std::pair{540, 960}}) {
        m_Game->App().SetWindowSize(w, h);
        m_Game->App().StepFrames(2);
        const engine::Vec2 canvas = m_Game->App().CanvasSize();
        const engine::Vec2 root = GameEntry::UIRoot()->Transform().Size();
        EXPECT_NEAR(root.x, canvas.x, 0.5f) << w << "x" << h;
        EXPECT_NEAR(root.y, canvas.y, 0.5f) << w << "x" << h;
    }
}

TEST_F(LaunchTest, AMissingTableIsReportedAndTheGameKeepsRunning) {
    fs::remove(Resource("Assets/GameMain/QKResources/DataTables/Bytes/StageInfo.bytes"));
    engine::LogCapture log;
    Boot(1, /*shippedOnly=*/true);  // no server to fetch a good copy from
    EXPECT_TRUE(StepUntil([&] {
        return log.Contains("Can not load data table 'Assets/GameMain/QKResources/DataTables/Bytes/StageInfo.bytes'");
    }));
    EXPECT_FALSE(InMain());
    m_Game->App().StepFrames(30);  // still alive and stepping
}

TEST_F(LaunchTest, AnUnreadableDictionaryIsReported) {
    std::ofstream(Resource("Assets/GameMain/QKResources/Localization/English/Dictionaries/Default.json"))
        << "[{\"Language\": \"English\", \"PlayKey\": ";
    engine::LogCapture log;
    Boot(1, /*shippedOnly=*/true);  // no server to fetch a good copy from
    EXPECT_TRUE(StepUntil([&] {
        return log.Contains("Can not load dictionary 'Assets/GameMain/QKResources/Localization/English/"
                            "Dictionaries/Default.json'");
    }));
    EXPECT_FALSE(InMain());
}

TEST_F(LaunchTest, ABrokenSettingsFileFallsBackToTheLastGoodCopy) {
    BootToMain();
    GameEntry::Setting().SetString("Setting.Language", "Russian");
    ASSERT_TRUE(GameEntry::Setting().Save());
    // One more good save, so that the copy kept beside the file holds the choice too.
    GameEntry::Setting().SetInt("Probe", 1);
    ASSERT_TRUE(GameEntry::Setting().Save());
    m_Game.reset();
    std::ofstream(m_Dir / "data/settings.json", std::ios::trunc) << "{\"Setting.Lang";  // torn write
    engine::LogCapture log;
    BootToMain();
    EXPECT_TRUE(log.Contains("settings.json"));
    EXPECT_EQ(GameEntry::Setting().GetString("Setting.Language"), "Russian");
    bool keptAside = false;
    for (const auto& entry : fs::directory_iterator(m_Dir / "data")) {
        keptAside |= entry.path().filename().string().find("corrupt") != std::string::npos;
    }
    EXPECT_TRUE(keptAside);
}

TEST_F(LaunchTest, AnAtlasThatFailsToLoadIsReported) {
    fs::remove_all(Resource("Assets/GameMain/QKResources/Modules/Common"));
    engine::LogCapture log;
    BootToMain();
    EXPECT_TRUE(StepUntil([&] { return log.Contains("Can not load Atlas 'Common'"); }));
}

// A file in place of the data folder: every save fails. The player is told once, with the
// message dialog, that progress cannot be saved; the error is logged once; the game plays on.
TEST_F(LaunchTest, AnUnwritableDataFolderIsToldOnceAndTheGamePlaysOn) {
    fs::remove_all(m_Dir / "data");
    std::ofstream(m_Dir / "data") << "a file where the data folder should be";
    const auto message = [] {
        return dynamic_cast<MessageForm*>(UIExtension::GetUIForm(UIFormId::MessageForm));
    };
    engine::LogCapture log(engine::LogLevel::Error);
    Boot(1);
    ASSERT_TRUE(StepUntil([&] { return message() != nullptr; }));
    m_Game->App().StepSeconds(0.5f);
    MessageForm& form = *message();
    ASSERT_NE(form.MessageText, nullptr);
    const std::string text = form.MessageText->GetText();
    EXPECT_TRUE(text.starts_with(SaveFailureNotice::MessagePrefix)) << text;
    EXPECT_TRUE(InMain());
    const fs::path shots = PICTAVO_TEST_OUTPUT_DIR;
    fs::create_directories(shots);
    EXPECT_TRUE(engine::Screenshot::SaveFrame((shots / "save_failure_notice.png").string()));
    form.OnOkClick();
    ASSERT_TRUE(StepUntil([&] { return message() == nullptr; }));

    // The first stage starts and its saves keep failing: no second notice, no second line.
    ASSERT_TRUE(StepUntil([] { return UIExtension::HasUIForm(UIFormId::GameForm); }));
    for (int i = 0; i < 5; ++i) {
        GameEntry::Setting().SetInt("Probe", i);
        GameEntry::Setting().SaveInBackground();
        m_Game->App().StepFrames(20);
    }
    EXPECT_FALSE(UIExtension::HasUIForm(UIFormId::MessageForm));
    std::size_t saveErrors = 0;
    for (const auto& line : log.Lines())
        saveErrors += line.text.find("Can not save settings") != std::string::npos;
    EXPECT_EQ(saveErrors, 1u);
}

}  // namespace
}  // namespace game
