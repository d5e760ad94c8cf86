/*
 * Boots the game headless against a version server made of local files and drives the version
 * check and the resource update that follows it. A test writes the server's answers, Init builds
 * the game with a scripted downloader, and StepUntil then runs the game until a procedure, prompt
 * or log line shows up. The check reads a small document for the record's address, then the record
 * for the resource folder, and hands the downloader that folder. The flags and hooks involved are
 * static and outlive one game, so the fixture resets them around each test. A second fixture
 * continues from there and plays the downloader's file events against the update screen.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>

#include "BootFixture.h"
#include "ScriptedUpdater.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Screenshot.h"
#include "engine/Text.h"
#include "framework/EventSystem.h"
#include "framework/LocalizationComponent.h"
#include "framework/ProcedureManager.h"
#include "framework/ResourceComponent.h"
#include "framework/ResourceUpdateChangedEventArgs.h"
#include "framework/ResourceUpdateFailureEventArgs.h"
#include "framework/ResourceUpdateStartEventArgs.h"
#include "framework/ResourceUpdateSuccessEventArgs.h"
#include "framework/ResourceUpdater.h"
#include "game/app/BuiltinDataComponent.h"
#include "game/app/GameApplication.h"
#include "game/app/GameEntry.h"
#include "game/app/ProcedureCheckVersion.h"
#include "game/app/ProcedureUpdateResource.h"
#include "game/app/Procedures.h"
#include "game/app/UpdateResourceForm.h"
#include "game/data/QKConfigComponent.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/home/ConfirmForm.h"
#include "game/platform/PlatformComponent.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using testing::ScriptedUpdater;

// Lines of at least `level` that contain `needle`.
int Count(const engine::LogCapture& log, std::string_view needle, engine::LogLevel level) {
    // The level is a floor: a count taken at Warning also takes in Error lines with the same text.
    int count = 0;
    for (const auto& line : log.Lines()) {
        if (line.level >= level && line.text.find(needle) != std::string::npos) ++count;
    }
    return count;
}

// A version record as the packer writes it.
std::string Record(const std::string& latest, int resVersion, const std::string& updateUrl,
                   bool force = false) {
    // The arguments go into the JSON unescaped, so they must hold no quotes or backslashes. The
    // test address is the update address with "test/" appended, which needs updateUrl to end in a
    // slash. The negative hash is there to exercise the conversion to an unsigned value.
    return "{\"ForceGameUpdate\": " + std::string(force ? "true" : "false") +
           ", \"LatestGameVersion\": \"" + latest +
           "\", \"InternalGameVersion\": \"1\", \"InternalResourceVersion\": " +
           std::to_string(resVersion) + ", \"GameUpdateUrl\": \"" + updateUrl +
           "\", \"GameUpdateTestUrl\": \"" + updateUrl +
           "test/\", \"VersionListLength\": 11, \"VersionListHashCode\": -2, "
           "\"VersionListZipLength\": 33, "
           "\"VersionListZipHashCode\": 44}";
}

// Boots the real game headless with a downloader installed and a version server made of a
// file:// tree in a temporary folder; the test decides what the server answers.
class VersionCheckTest : public testing::BootFixture {
protected:
    VersionCheckTest() : BootFixture("pictavo-version") {}

    // The reachability source and the URL opener are static hooks, and both lambdas capture this
    // fixture, so TearDown has to replace them before the fixture is destroyed.
    void SetUp() override {
        BootFixture::SetUp();
        fs::create_directories(m_Dir / "server/version_1_0_0");
        ResetFlags();
        // Reads m_Network at the time of the call, so a test can drop or restore the network
        // mid-run by assigning the field.
        PlatformComponentBase::SetReachabilitySource([this] { return m_Network; });
        // Records the address and reports success, so no browser or store is launched during a
        // test.
        ProcedureCheckVersion::UrlOpener() = [this](const std::string& url) {
            m_Opened.push_back(url);
            return true;
        };
        // The default server: the release and debug members each name their own record file. The
        // release record gives version 2.3.4 with resource version 17, hence the folder 2_3_4_17
        // that later tests expect.
        WriteServer(R"({"release": {"mCheckVersionUrl": ")" +
                        Url("server/version_1_0_0/VersionInfo.json") +
                        R"(", "mStandaloneAppUrl": "https://store.example/pictavo"},
                        "debug": {"mCheckVersionUrl": ")" +
                        Url("server/version_1_0_0/Debug.json") + R"("}})",
                    Record("2.3.4", 17, Url("server/")));
    }

    void TearDown() override {
        BootFixture::TearDown();
        PlatformComponentBase::SetReachabilitySource({});
        // Puts back an opener that hands the address to the engine and holds no reference to the
        // fixture.
        ProcedureCheckVersion::UrlOpener() = [](const std::string& url) {
            return engine::App::OpenURL(url);
        };
        // A three-part main version name is kept for the whole process, so without this the next
        // test could inherit the one from this test.
        ProcedureCheckVersion::ResetStatics();
        ResetFlags();
    }

    // These statics do not go away with the game object. A test that builds a second game has to
    // call this itself between the two.
    static void ResetFlags() {
        GameService::isOpenGame = false;
        GameService::HadNeedUpdateAssets = false;
        GameService::HadUpdateLocalInfo = false;
        GameService::IsChanageScene = false;
    }

    // Joining a path keeps a trailing slash, so Url("server/") still ends in one and a folder name
    // can be appended to it directly.
    std::string Url(const std::string& relative) const {
        return "file://" + (m_Dir / relative).string();
    }

    void WriteServer(const std::string& document, const std::string& record) {
        // Each stream is a temporary that closes at the end of its statement, so the content is
        // written out before the game can ask for it. Truncating lets a test replace the server's
        // answer in the middle of a run.
        std::ofstream(m_Dir / "server/version_1_0_0/versionInfo.txt", std::ios::trunc) << document;
        std::ofstream(m_Dir / "server/version_1_0_0/VersionInfo.json", std::ios::trunc) << record;
        std::ofstream(m_Dir / "server/version_1_0_0/Debug.json", std::ios::trunc)
            << Record("9.8.7", 6, Url("debug/"));
    }

    // Builds the game and points it at the test's server; nothing has run yet.
    void Init() {
        BootFixture::Init(fs::path(PICTAVO_CONTENT_DIR) / "resources");
        auto& config = GameEntry::QKConfig();
        // Turns into the folder version_1_0_0 in the request path, the one SetUp creates.
        config.VersionName = "1.0.0";
        // Ends in a slash because the request path is appended to it as it stands.
        config.SetNetConfig("CommonUrl", "file://" + m_Dir.string() + "/server/");
        ProcedureCheckVersion::ResetStatics();
        auto& resource = GameEntry::Resource();
        resource.SetPackageMode(false);
        auto updater = std::make_unique<ScriptedUpdater>(resource);
        // Taken before the move below, after which the resource component owns the updater. The
        // pointer is good just as long as that component keeps the object.
        m_Updater = updater.get();
        // Carries 17 to agree with the default record, and lists no files, so by default there is
        // nothing to update. Tests that serve another record replace this list after Init.
        m_Updater->list = framework::VersionList(17, {});
        resource.SetResourceUpdater(std::move(updater));
        // Every prompt is recorded as well as shown.
        auto& links = GameServiceLinks::Current();
        // The former hook is copied into the lambda before the assignment takes effect, so show
        // calls the real prompt and not this wrapper again. The copy may be empty, hence the
        // check.
        links.ShowPrompt = [this, show = links.ShowPrompt](const GameServiceLinks::Prompt& prompt) {
            m_Prompts.push_back(prompt);
            if (show) show(prompt);
        };
    }

    template <typename T>
    bool In() const {
        // With no current procedure the cast yields null and the answer is false. A procedure
        // derived from T counts as T too.
        return dynamic_cast<T*>(GameEntry::Procedure().CurrentProcedure()) != nullptr;
    }

    // The check handed over: the update (or, with nothing to update, what follows it) runs.
    bool PassedCheck() const {
        return In<ProcedureUpdateResource>() || In<ProcedurePreload>() || In<ProcedureMain>();
    }

    // Gives the procedure object whether or not it is the current one, so its record and retry
    // count can still be read after the check has handed over. Needs Init first.
    ProcedureCheckVersion& Check() {
        return *GameEntry::Procedure().GetProcedure<ProcedureCheckVersion>();
    }

    // Presses the prompt's button and lets its one-second delay run out.
    void Confirm() {
        ConfirmForm* form = FindPrompt();
        // A failed ASSERT returns from this helper alone; the calling test carries on.
        ASSERT_NE(form, nullptr);
        form->OnClick(true);
        m_Game->App().StepSeconds(1.1f);
    }

    // Returns null while no prompt is in the UI tree, so callers assert on the result before using
    // it.
    ConfirmForm* FindPrompt() const {
        engine::Node* node = GameEntry::UIRoot()->Find(ConfirmForm::AssetName);
        return node != nullptr ? node->GetComponent<ConfirmForm>() : nullptr;
    }

    // Not owned. Null until Init, and left dangling once the game is destroyed, until the next
    // Init sets it again.
    ScriptedUpdater* m_Updater = nullptr;
    EnumNetWorkState m_Network = EnumNetWorkState::Wifi;
    std::vector<GameServiceLinks::Prompt> m_Prompts;
    std::vector<std::string> m_Opened;
};

// Needs no booted game: the functions work from their arguments alone.
TEST(VersionNamesTest, FolderNamesAndAddressesFollowTheVersions) {
    struct Case {
        std::string latest;
        int resVersion;
        std::string folder;
    };
    // Exactly three parts give a name: the dots become underscores and the resource version is
    // added, so 2.3.4 with 17 is 2_3_4_17. Two parts, four parts or an empty version give an empty
    // name.
    for (const Case& c : {Case{"2.3.4", 17, "2_3_4_17"}, Case{"1.0.0", 1, "1_0_0_1"},
                          Case{"2.3", 17, ""}, Case{"1.2.3.4", 5, ""}, Case{"", 5, ""}}) {
        EXPECT_EQ(ProcedureCheckVersion::GetResourceVersionName(c.latest, c.resVersion), c.folder)
            << c.latest;
    }
    EXPECT_EQ(ProcedureCheckVersion::ResourceDownloadBase("http://cdn/", "2_3_4_17"),
              "http://cdn/2_3_4_17/Android");
    // Backslashes become slashes, and the missing separator before the folder is added. The
    // address above already ends in a slash, which is not doubled.
    EXPECT_EQ(ProcedureCheckVersion::ResourceDownloadBase("C:\\srv\\pictavo", "1_0_0_1"),
              "C:/srv/pictavo/1_0_0_1/Android");

    BuildInfo info;
    info.mCheckVersionUrl = "https://v/default.json";
    EXPECT_EQ(ProcedureCheckVersion::GetCheckVersionUrl(info), "https://v/default.json");
    info.mAndroidAppUrl = "market://details?id=pictavo";
    // A store page without its own record address must not send the request to nowhere.
    EXPECT_EQ(ProcedureCheckVersion::GetCheckVersionUrl(info), "https://v/default.json");
    // Once filled in, the Android record address wins over the general one.
    info.mCheckVersionAndroidUrl = "https://v/android.json";
    EXPECT_EQ(ProcedureCheckVersion::GetCheckVersionUrl(info), "https://v/android.json");
    EXPECT_EQ(ProcedureCheckVersion::GetAppUrl(info), "market://details?id=pictavo");
    // The Android store page comes first; with it empty the standalone page is used.
    info.mAndroidAppUrl.clear();
    info.mStandaloneAppUrl = "https://store/pictavo";
    EXPECT_EQ(ProcedureCheckVersion::GetAppUrl(info), "https://store/pictavo");
}

TEST_F(VersionCheckTest, TheMainVersionNamesTheDocumentFolder) {
    Init();
    for (const auto& [version, path] :
         {std::pair{"1.0.0", "base/version_1_0_0/versionInfo.txt?time=42"},
          std::pair{"1.6", "base/version_/versionInfo.txt?time=42"}}) {
        // Without the reset the 1_0_0 kept by the first pass would also answer for 1.6. A two-part
        // version leaves the name empty, which is why that path reads "version_/".
        ProcedureCheckVersion::ResetStatics();
        GameEntry::QKConfig().VersionName = version;
        EXPECT_EQ(ProcedureCheckVersion::VersionUrlRequestPath("base/", 42), path) << version;
    }
    // Three parts are kept for the life of the process, anything else is asked again.
    GameEntry::QKConfig().VersionName = "1.0.0";
    // The loop ended on 1.6, which is not kept, so this call reads 1.0.0 afresh and stores it. The
    // change to 5.5.5 below therefore goes unnoticed.
    EXPECT_EQ(ProcedureCheckVersion::GetMainVersionName(), "1_0_0");
    GameEntry::QKConfig().VersionName = "5.5.5";
    EXPECT_EQ(ProcedureCheckVersion::GetMainVersionName(), "1_0_0");
}

TEST_F(VersionCheckTest, OnlineTheRecordPointsTheDownloaderAtItsResourceFolder) {
    Init();
    ASSERT_TRUE(StepUntil([this] { return In<ProcedureUpdateResource>(); }));
    EXPECT_EQ(ProcedureCheckVersion::mCurResVersion, "2_3_4_17");
    // The record's update address, then the folder made from its two versions, then the platform
    // folder.
    EXPECT_EQ(GameEntry::Resource().UpdatePrefixUri(), Url("server/") + "2_3_4_17/Android");
    EXPECT_EQ(m_Updater->listCalls, 1);
    EXPECT_EQ(m_Updater->lastInfo.length, 11);
    // The record holds -2, which as an unsigned 32-bit value is 4294967294, or 0xFFFFFFFE.
    EXPECT_EQ(m_Updater->lastInfo.hashCode, 0xFFFFFFFEu);
    EXPECT_EQ(m_Updater->lastInfo.zipLength, 33);
    EXPECT_EQ(m_Updater->lastInfo.zipHashCode, 44u);
    EXPECT_FALSE(GameService::HadUpdateLocalInfo);
    EXPECT_TRUE(m_Prompts.empty());
    // Nothing of "Base" is missing: the update passes straight on to the preload and the game.
    ASSERT_TRUE(StepUntil([this] { return In<ProcedureMain>(); }));
    // The version list is empty, so the update procedure had no reason to open its screen.
    EXPECT_EQ(GameEntry::Procedure().GetProcedure<ProcedureUpdateResource>()->Form(), nullptr);
}

TEST_F(VersionCheckTest, TheDebugMemberAndTestAddressServeDebugBuilds) {
    Init();
    GameEntry::QKConfig().IsDebugTestUrl = true;
    // Matches the resource version in Debug.json. It has to follow Init, which installs a fresh
    // updater whose list says 17.
    m_Updater->list = framework::VersionList(6, {});
    ASSERT_TRUE(StepUntil([this] { return In<ProcedureUpdateResource>(); }));
    EXPECT_EQ(ProcedureCheckVersion::mCurResVersion, "9_8_7_6");
    // The first "test/" comes from the record's test address, which debug builds use in place of
    // the normal one.
    EXPECT_EQ(GameEntry::Resource().UpdatePrefixUri(), Url("debug/") + "test/9_8_7_6/Android");
}

TEST_F(VersionCheckTest, AnUnreachableServerFallsBackOnTheBuiltInRecord) {
    Init();
    // Nothing is expected to listen on this loopback port, so the request fails while the network
    // itself still reports Wifi.
    GameEntry::QKConfig().SetNetConfig("CommonUrl", "http://127.0.0.1:1/");
    const auto& builtin = GameEntry::BuiltinData().GetVersionInfo();
    ASSERT_TRUE(builtin.has_value());
    // The check now works from the built-in record, so the list takes that record's resource
    // version rather than 17.
    m_Updater->list = framework::VersionList(builtin->InternalResourceVersion, {});
    ASSERT_TRUE(StepUntil([this] { return In<ProcedureUpdateResource>(); }));
    EXPECT_TRUE(GameService::HadUpdateLocalInfo);
    EXPECT_TRUE(ProcedureCheckVersion::StartedOffline());
    EXPECT_EQ(Check().CurrentVersionInfo()->InternalResourceVersion,
              builtin->InternalResourceVersion);
    EXPECT_TRUE(m_Prompts.empty());
}

TEST_F(VersionCheckTest, WithoutANetworkTheRequiredCheckAsksAndTheOptionalOneGoesOffline) {
    // Set before Init so that the first look at the network already finds none.
    m_Network = EnumNetWorkState::No;
    Init();
    GameEntry::QKConfig().mCustomDic["NeedCheckNetwork"].mBoolValue = true;
    // A server elsewhere: with no network adapter up it cannot be asked at all.
    const std::string local = GameEntry::QKConfig().NetConfig("CommonUrl");
    GameEntry::QKConfig().SetNetConfig("CommonUrl", "https://content.example.com/");
    ASSERT_TRUE(StepUntil([this] { return !m_Prompts.empty(); }));
    EXPECT_EQ(m_Prompts[0].titleKey, "NetErrorFormKey");
    EXPECT_EQ(m_Prompts[0].messageKey, "CheckVersion.Tips1");
    EXPECT_EQ(m_Prompts[0].buttonKey, "TryagainKey");
    ConfirmForm* form = FindPrompt();
    ASSERT_NE(form, nullptr);
    // Prompts carry localization keys; the form shows the text looked up for them.
    EXPECT_EQ(form->TitleText->GetText(), GameEntry::Localization().GetString("NetErrorFormKey"));
    // "Try Again" with the network back asks the server.
    m_Network = EnumNetWorkState::Wifi;
    GameEntry::QKConfig().SetNetConfig("CommonUrl", local);
    Confirm();
    ASSERT_TRUE(StepUntil([this] { return PassedCheck(); }));
    EXPECT_FALSE(GameService::HadUpdateLocalInfo);
    // Still the first prompt: the retry went through without asking again.
    EXPECT_EQ(m_Prompts.size(), 1u);
}

TEST_F(VersionCheckTest, AnUnreadableRecordIsAskedForThreeMoreTimesThenThePlayerIsAsked) {
    WriteServer(R"({"release": {"mCheckVersionUrl": ")" +
                    Url("server/version_1_0_0/VersionInfo.json") + R"("}})",
                "{\"ForceGameUpdate\": tru");
    Init();
    // Init has not run a frame yet, so a capture opened here misses none of the attempts.
    engine::LogCapture log;
    ASSERT_TRUE(StepUntil([this] { return !m_Prompts.empty(); }));
    // The record is fetched but cut off in the middle of a value, so parsing fails: the first
    // request plus three retries makes 4.
    EXPECT_EQ(Count(log, "Parse VersionInfo failure.", engine::LogLevel::Error), 4);
    EXPECT_EQ(m_Prompts[0].titleKey, "UpdatefailedKey");
    EXPECT_EQ(m_Prompts[0].messageKey, "CheckVersion.Tips4");
    // The counter is back at zero by the time the prompt is up, so pressing the button starts a
    // full round of retries.
    EXPECT_EQ(Check().RetryCount(), 0);
    // The server is repaired; the prompt's button asks for the record again.
    WriteServer("{}", Record("2.3.4", 17, Url("server/")));
    // The document is now an empty object and names no record address, so the button relies on the
    // address read earlier.
    Confirm();
    ASSERT_TRUE(StepUntil([this] { return PassedCheck(); }));
}

TEST_F(VersionCheckTest, AnUnreachableRecordIsRetriedThenFallsBackOrPrompts) {
    // The document can be read in both passes; it is the record it points to that refuses the
    // connection. Each pass builds its own game.
    for (const bool required : {false, true}) {
        SCOPED_TRACE(required ? "network required" : "network optional");
        WriteServer(R"({"release": {"mCheckVersionUrl": "http://127.0.0.1:1/VersionInfo.json"}})",
                    "{}");
        Init();
        // With this flag up the check may not fall back on the built-in record and has to ask the
        // player. It is set after Init and before the first frame.
        GameService::IsChanageScene = required;
        engine::LogCapture log;
        if (required) {
            ASSERT_TRUE(StepUntil([this] { return !m_Prompts.empty(); }));
            EXPECT_EQ(m_Prompts[0].messageKey, "CheckVersion.Tips4");
            EXPECT_FALSE(GameService::HadUpdateLocalInfo);
        } else {
            const int builtinVersion =
                GameEntry::BuiltinData().GetVersionInfo()->InternalResourceVersion;
            m_Updater->list = framework::VersionList(builtinVersion, {});
            ASSERT_TRUE(StepUntil([this] { return In<ProcedureUpdateResource>(); }));
            EXPECT_TRUE(GameService::HadUpdateLocalInfo);
        }
        // The first request and three automatic retries.
        EXPECT_EQ(Count(log, "Check version failure, error message", engine::LogLevel::Warning), 4);
        // The first pass leaves HadUpdateLocalInfo true, which would fail the second pass's check
        // that it is false. The game is destroyed before the flags are cleared, so it cannot set
        // them again.
        m_Game.reset();
        m_Prompts.clear();
        ResetFlags();
    }
}

TEST_F(VersionCheckTest, AFailedListDownloadIsRetriedThreeTimesThenThePlayerIsAsked) {
    Init();
    // Calls 1 to 4 fail and bring up the prompt. After the button call 5 fails as well, and call 6
    // delivers the list, hence the total of 6 below.
    m_Updater->listFailures = 5;
    ASSERT_TRUE(StepUntil([this] { return !m_Prompts.empty(); }));
    EXPECT_EQ(m_Updater->listCalls, 4);
    EXPECT_EQ(m_Prompts[0].titleKey, "NetErrorFormKey");
    EXPECT_EQ(m_Prompts[0].messageKey, "CheckVersion.Tips5");
    EXPECT_EQ(m_Prompts[0].buttonKey, "RetryKey");
    EXPECT_TRUE(In<ProcedureCheckVersion>());
    // One more failure after "Retry" starts a fresh round of retries; then the list arrives.
    Confirm();
    ASSERT_TRUE(StepUntil([this] { return PassedCheck(); }));
    EXPECT_EQ(m_Updater->listCalls, 6);
    EXPECT_EQ(m_Prompts.size(), 1u);
}

TEST_F(VersionCheckTest, AForcedUpdateOpensTheStoreAndKeepsThePlayerThere) {
    WriteServer(R"({"release": {"mCheckVersionUrl": ")" +
                    Url("server/version_1_0_0/VersionInfo.json") +
                    R"(", "mStandaloneAppUrl": "https://store.example/pictavo"}})",
                Record("3.0.0", 1, Url("server/"), true));
    Init();
    ASSERT_TRUE(StepUntil([this] { return !m_Prompts.empty(); }));
    // The store is opened as soon as the forced update is found, before the player presses
    // anything. The button opens it a second time.
    ASSERT_EQ(m_Opened.size(), 1u);
    EXPECT_EQ(m_Opened[0], "https://store.example/pictavo");
    EXPECT_EQ(m_Prompts[0].messageKey, "CheckVersion.Tips3");
    // A forced update stops the check before the version list is asked for.
    EXPECT_EQ(m_Updater->listCalls, 0);
    Confirm();
    // Gives the procedure some frames in which it could wrongly move on.
    m_Game->App().StepFrames(10);
    EXPECT_EQ(m_Opened.size(), 2u);
    EXPECT_TRUE(In<ProcedureCheckVersion>());
}

TEST_F(VersionCheckTest, AGameStartedOfflineLearnsOfAnUpdateInTheBackgroundOnly) {
    // No downloader yet: the game starts on the shipped tree, as offline.
    m_Network = EnumNetWorkState::No;
    Init();
    // Package mode takes the game to the main procedure without the update. Switching it off
    // afterwards, with the read-only base as the update address, leaves the running game as an
    // offline start would.
    GameEntry::Resource().SetPackageMode(true);
    ASSERT_TRUE(StepUntil([this] { return In<ProcedureMain>(); }));
    GameEntry::Resource().SetPackageMode(false);
    GameEntry::Resource().SetUpdatePrefixUri(ProcedureCheckVersion::ReadOnlyUpdateBase());
    ASSERT_TRUE(GameService::isOpenGame);

    // Still offline, with the server elsewhere: the background check never leaves the main
    // procedure.
    const std::string local = GameEntry::QKConfig().NetConfig("CommonUrl");
    GameEntry::QKConfig().SetNetConfig("CommonUrl", "https://content.example.com/");
    m_Game->App().StepSeconds(12.0f);
    EXPECT_TRUE(In<ProcedureMain>());
    // Online, the next check asks the server and only records that an update is there.
    GameEntry::QKConfig().SetNetConfig("CommonUrl", local);
    m_Network = EnumNetWorkState::Wifi;
    ASSERT_TRUE(StepUntil([this] { return GameService::HadNeedUpdateAssets; }));
    // The background check does enter the check procedure, and it stays there once the flag is up:
    // the step of one second below must not move it on, and no list is downloaded.
    EXPECT_TRUE(In<ProcedureCheckVersion>());
    EXPECT_EQ(m_Updater->listCalls, 0);
    EXPECT_EQ(GameEntry::Resource().UpdatePrefixUri(), Url("server/") + "2_3_4_17/Android");
    m_Game->App().StepSeconds(1.0f);
    EXPECT_TRUE(In<ProcedureCheckVersion>());
    EXPECT_TRUE(m_Prompts.empty());
}

TEST_F(VersionCheckTest, NeitherNeedCheckNetworkNorAFailedCheckDisturbsPlay) {
    Init();
    GameEntry::Resource().SetPackageMode(true);
    ASSERT_TRUE(StepUntil([this] { return In<ProcedureMain>(); }));
    GameEntry::Resource().SetPackageMode(false);
    GameEntry::Resource().SetUpdatePrefixUri(ProcedureCheckVersion::ReadOnlyUpdateBase());
    GameEntry::QKConfig().mCustomDic["NeedCheckNetwork"].mBoolValue = true;
    // Play has to go on undisturbed for this whole stretch while NeedCheckNetwork is set.
    m_Game->App().StepSeconds(25.0f);
    EXPECT_TRUE(In<ProcedureMain>());

    // A check that cannot reach the server goes back to play without a prompt or a claim.
    GameEntry::QKConfig().mCustomDic["NeedCheckNetwork"].mBoolValue = false;
    GameEntry::QKConfig().SetNetConfig("CommonUrl", "http://127.0.0.1:1/");
    // Opened after the long stretch above, so the line waited for belongs to an attempt made with
    // the unreachable address.
    engine::LogCapture log;
    ASSERT_TRUE(StepUntil([&] { return log.Contains("background version check did not reach"); }));
    // The message may be logged while the check procedure is still current, so the return to play
    // is waited for separately.
    ASSERT_TRUE(StepUntil([this] { return In<ProcedureMain>(); }));
    EXPECT_FALSE(GameService::HadNeedUpdateAssets);
    EXPECT_TRUE(m_Prompts.empty());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The update screen over the real launch: "Base" lists two files of 1 MiB that the device
// lacks, and the test plays the downloader's per-file events.
class UpdateResourceTest : public VersionCheckTest {
protected:
    static constexpr std::int64_t kMiB = 1 << 20;
    static constexpr const char* kFileA = "Assets/GameMain/QKResources/Extra/a.bytes";
    static constexpr const char* kFileB = "Assets/GameMain/QKResources/Extra/b.bytes";

    // The list is replaced after Init and before any frame runs. The third file belongs to another
    // group and must not count toward "Base". Waiting for the group request means the update
    // procedure has started by the time a test fires events.
    void BootToUpdate() {
        Init();
        m_Updater->list =
            framework::VersionList(17, {{kFileA, "Base", kMiB, 1},
                                        {kFileB, "Base", kMiB, 2},
                                        {"Assets/GameMain/Other.bytes", "GameStage_10", 5, 3}});
        ASSERT_TRUE(StepUntil([this] { return !m_Updater->groups.empty(); }));
        ASSERT_TRUE(In<ProcedureUpdateResource>());
    }

    ProcedureUpdateResource& Update() {
        return *GameEntry::Procedure().GetProcedure<ProcedureUpdateResource>();
    }

    // The step after firing lets the event reach its handlers before the test reads the result.
    void Fire(framework::GameEventArgs* e) {
        GameEntry::Event().Fire(this, e);
        m_Game->App().Step();
    }
    void Start(const char* name) {
        Fire(framework::ResourceUpdateStartEventArgs::Create(name, "Base", "uri", 0, kMiB, 0));
    }
    void Changed(const char* name, std::int64_t done) {
        Fire(framework::ResourceUpdateChangedEventArgs::Create(name, "Base", "uri", done, kMiB));
    }
    void Complete(bool result) {
        // Moved out before the call because the callback may lead to a new request that fills
        // pendingGroup again. The assertion catches a call made with no group pending.
        auto done = std::move(m_Updater->pendingGroup.complete);
        ASSERT_TRUE(done);
        done("Base", result);
        m_Game->App().Step();
    }
};

TEST_F(UpdateResourceTest, OnlyStartedFilesCountTowardTheProgress) {
    BootToUpdate();
    EXPECT_EQ(m_Updater->groups, std::vector<std::string>{"Base"});
    EXPECT_EQ(Update().UpdateCount(), 2);
    // Counts both "Base" files, started or not, unlike the progress text, whose total grows as
    // files start.
    EXPECT_EQ(Update().UpdateTotalZipLength(), 2 * kMiB);
    UpdateResourceForm* form = Update().Form();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->m_DescriptionText->GetNode().ActiveSelf())
        << "the bar shows once bytes arrive";
    EXPECT_FALSE(form->Tips->GetText().empty());

    Start(kFileA);
    Changed(kFileA, kMiB / 2);
    // File B has not started, so the total is file A's 1 MiB alone and half of it gives a progress
    // of 0.5.
    EXPECT_EQ(Update().ProgressText(), "Downloading...512.00 KB/1.00 MB");
    EXPECT_EQ(form->Description(), "Downloading...512.00 KB/1.00 MB");
    EXPECT_FLOAT_EQ(form->Progress(), 0.5f);
    EXPECT_TRUE(form->m_DescriptionText->GetNode().ActiveSelf());
    m_Game->App().StepSeconds(0.3f);
    EXPECT_TRUE(
        engine::Screenshot::SaveFrame(std::string(PICTAVO_TEST_OUTPUT_DIR "/update_resource.png")));

    // A failure with retries left drops the file until it starts again.
    Start(kFileB);
    Changed(kFileB, kMiB / 4);
    // 512 KB of file A plus 256 KB of file B, out of the two started files' 2 MiB.
    EXPECT_EQ(Update().ProgressText(), "Downloading...768.00 KB/2.00 MB");
    // The first failure out of three: file B's bytes and its size both leave the sums, which
    // brings back the earlier text.
    Fire(framework::ResourceUpdateFailureEventArgs::Create(kFileB, "Base", "uri", 1, 3, "reset"));
    EXPECT_EQ(Update().ProgressText(), "Downloading...512.00 KB/1.00 MB");
    Start(kFileB);
    EXPECT_EQ(Update().Entries().size(), 2u);
    // The last failure keeps the file's entry: the group is about to end with errors.
    Fire(framework::ResourceUpdateFailureEventArgs::Create(kFileB, "Base", "uri", 3, 3, "reset"));
    EXPECT_EQ(Update().Entries().size(), 2u);
    Fire(framework::ResourceUpdateSuccessEventArgs::Create(kFileA, "Base", "uri", kMiB, kMiB));
    EXPECT_EQ(Update().UpdateSuccessCount(), 1);
    // File A is complete, while file B's kept entry adds no bytes but still adds its 1 MiB to the
    // total.
    EXPECT_EQ(Update().ProgressText(), "Downloading...1.00 MB/2.00 MB");
}

TEST_F(UpdateResourceTest, ABaseUpdateWithErrorsIsOfferedAgainThenTheGameGoesOn) {
    BootToUpdate();
    Complete(false);
    ASSERT_EQ(m_Prompts.size(), 1u);
    EXPECT_EQ(m_Prompts[0].messageKey, "CheckVersion.Tips5");
    EXPECT_EQ(m_Prompts[0].buttonKey, "RetryKey");
    // The procedure has to hold here until the player answers the prompt.
    m_Game->App().StepFrames(5);
    EXPECT_TRUE(In<ProcedureUpdateResource>())
        << "the preload would wait for ever on the missing files";
    Confirm();
    // The button requests the same group a second time, and the entries of the failed round are
    // cleared.
    ASSERT_EQ(m_Updater->groups.size(), 2u);
    EXPECT_EQ(Update().Entries().size(), 0u);
    Complete(true);
    ASSERT_TRUE(StepUntil([this] { return In<ProcedurePreload>() || In<ProcedureMain>(); }));
    EXPECT_EQ(GameEntry::UIRoot()->Find(UpdateResourceForm::AssetName), nullptr)
        << "the screen goes with the procedure";
}

TEST_F(UpdateResourceTest, WithNothingStartedTheBarIsFullOnlyAfterSuccess) {
    BootToUpdate();
    // With no file started both sums are zero, and the value must come out as 0 rather than as a
    // division of zero by zero.
    EXPECT_EQ(Update().ProgressValue(), 0.0f);
    EXPECT_EQ(Update().ProgressText(), "Downloading...0 B/0 B");
    Complete(true);
    // Leaving forgets nothing it needs: the next frame changes procedure.
    ASSERT_TRUE(StepUntil([this] { return !In<ProcedureUpdateResource>(); }));
}

}  // namespace
}  // namespace game
