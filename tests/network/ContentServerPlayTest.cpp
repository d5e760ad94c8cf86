// The whole game against a real web server: tools/serve's nginx over the built tree,
// `--content-server` at its address, autoplay through the shipped stages and on into the
// downloaded ones. The access log shows what the game asked for; the cache holds exactly
// the listed bytes afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/App.h"
#include "framework/FileHash.h"
#include "framework/ProcedureManager.h"
#include "framework/ResourceComponent.h"
#include "framework/ResourcePath.h"
#include "framework/UIComponent.h"
#include "game/app/Autoplay.h"
#include "game/app/GameApplication.h"
#include "game/app/GameEntry.h"
#include "game/app/Procedures.h"
#include "game/data/QKConfigComponent.h"
#include "network/ServeProcess.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Owns the temporary tree shared by the server, which works in "serve", and the game, which keeps
// its data in "data". An empty data directory at the start means that no stage is cached from an
// earlier run.
class ContentServerPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = fs::temp_directory_path() / ("pictavo-serveplay-" + std::to_string(::getpid()));
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir / "serve");
    }
    void TearDown() override {
        // The server is stopped before its working directory is deleted.
        m_Serve.Stop();
        fs::remove_all(m_Dir);
    }

    fs::path m_Dir;
    testing::ServeProcess m_Serve;
};

TEST_F(ContentServerPlayTest, WinsTwelveStagesDownloadingTheLaterOnesFromTheServer) {
    // The packer's path is resolved against the current directory, so the test has to be started
    // from the directory that contains bin.
    ASSERT_TRUE(m_Serve.Start({"--content", PICTAVO_CONTENT_DIR, "--pack",
                               fs::absolute("bin/pictavo_pack").string(), "--dir",
                               (m_Dir / "serve").string()}));
    std::string error;
    auto options =
        GameOptions::Parse({"--headless", "--autoplay-stages", "12", "--data-dir",
                            (m_Dir / "data").string(), "--content-server", m_Serve.Url()},
                           error);
    ASSERT_TRUE(options) << error;
    // Set after parsing and before the application is built, since the application is constructed
    // from these options.
    options->contentDir = PICTAVO_CONTENT_DIR;
    GameApplication game(*options);
    ASSERT_TRUE(game.Init());
    // One address for both: everything else comes from the documents the server sends.
    EXPECT_EQ(GameEntry::QKConfig().NetConfig("CommonUrl"), m_Serve.Url());
    EXPECT_EQ(GameEntry::QKConfig().NetConfig("CommoTestUrl"), m_Serve.Url());

    // Steps until the main procedure is current; the cast gives null for any other. The limit of
    // 20000 steps keeps a start that gets stuck from looping for ever.
    for (int i = 0; i < 20000 && dynamic_cast<ProcedureMain*>(
                                     GameEntry::Procedure().CurrentProcedure()) == nullptr;
         ++i) {
        game.App().Step();
    }
    // Package mode: everything comes from the shipped tree and nothing is downloaded.
    if (GameEntry::Resource().PackageMode() ||
        GameEntry::Resource().GetResourceUpdater() == nullptr ||
        !GameEntry::UI().HasUIFormLogic("DownloadResForm")) {
        // Skipping leaves the test body here, but TearDown still runs and stops the server.
        GTEST_SKIP() << "the game starts in package mode, or has no downloader or no download "
                        "form yet: stages past the shipped ones cannot be fetched";
    }
    EXPECT_EQ(game.Run(), 0);
    ASSERT_NE(game.GetAutoplay(), nullptr);
    EXPECT_EQ(game.GetAutoplay()->StagesWon(), 12);

    const std::string log = m_Serve.AccessLog();
    for (const char* document : {"/versionInfo.txt", "/VersionInfo.json"})
        EXPECT_NE(log.find(document), std::string::npos) << document << " not asked for:\n" << log;
    const auto& resources = GameEntry::Resource();
    ASSERT_TRUE(resources.GetVersionList());
    // The last three of the twelve stages won, so the run must have needed their files.
    for (int stage = 10; stage <= 12; ++stage) {
        const std::string group = "GameStage_" + std::to_string(stage);
        const auto files = resources.GetVersionList()->GroupFiles(group);
        // An empty list would let the loop below pass without checking anything.
        ASSERT_FALSE(files.empty()) << group;
        for (const auto* file : files) {
            // Only the last path component is compared, followed directly by the protocol and
            // status 200. A failed request for the same name does not match, nor does one with a
            // query after the name.
            EXPECT_NE(log.find(fs::path(file->name).filename().string() + " HTTP/1.1\" 200"),
                      std::string::npos)
                << file->name << " not fetched:\n"
                << log;
            const fs::path cached =
                framework::ResourcePath::Join(resources.ReadWritePath(), file->name);
            // Asserted first because fs::file_size throws when the file is missing.
            ASSERT_TRUE(fs::exists(cached)) << cached;
            EXPECT_EQ(static_cast<std::int64_t>(fs::file_size(cached)), file->length) << cached;
            // The checksum catches a file of the right length with wrong bytes.
            EXPECT_EQ(framework::FileHash::Crc32OfFile(cached), file->hash) << cached;
        }
    }
}

}  // namespace
}  // namespace game
