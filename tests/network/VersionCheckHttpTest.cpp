// The version check against a real HTTP server on 127.0.0.1 (cpp-httplib): error statuses
// are retried as the check says, and what the server saw is what the game asked for.

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "e2e/BootFixture.h"
#include "e2e/ScriptedUpdater.h"
#include "framework/ProcedureManager.h"
#include "framework/ResourceComponent.h"
#include "game/app/BuiltinDataComponent.h"
#include "game/app/GameEntry.h"
#include "game/app/ProcedureCheckVersion.h"
#include "game/app/ProcedureUpdateResource.h"
#include "game/app/Procedures.h"
#include "game/data/QKConfigComponent.h"
#include "game/gameplay/GameService.h"
#include "game/platform/PlatformComponentBase.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// The HTTP server answers on its own threads while the game is stepped on the test's thread; the
// two share only the members below.
class VersionCheckHttpTest : public testing::BootFixture {
protected:
    VersionCheckHttpTest() : BootFixture("pictavo-versionhttp") {}

    void SetUp() override {
        BootFixture::SetUp();
        // These flags are static and outlive a test, so they are set to a known state before each
        // one and put back in TearDown.
        GameService::isOpenGame = false;
        GameService::HadUpdateLocalInfo = false;
        GameService::IsChanageScene = false;
        // A fixed Wifi answer keeps the check independent of the machine's real network state.
        PlatformComponentBase::SetReachabilitySource([] { return EnumNetWorkState::Wifi; });
        // The handlers are registered before the port is known. That works because Base() is
        // called only when a request comes in, and by then m_Port is set.
        m_Server.Get("/version_1_0_0/versionInfo.txt",
                     [this](const httplib::Request& request, httplib::Response& response) {
                         ++m_DocumentHits;
                         m_SawTime = request.has_param("time");
                         response.set_content(
                             "{\"release\": {\"mCheckVersionUrl\": \"" + Base() + "record.json\"}}",
                             "application/json");
                     });
        m_Server.Get("/record.json", [this](const httplib::Request&, httplib::Response& response) {
            // The count goes up before the comparison: with m_RecordErrors = 3, requests 1 to 3
            // get status 500 and the fourth gets the record.
            if (++m_RecordHits <= m_RecordErrors) {
                response.status = 500;
                return;
            }
            response.set_content(
                "{\"LatestGameVersion\": \"1.0.0\", \"InternalResourceVersion\": 3, "
                "\"GameUpdateUrl\": \"" +
                    Base() + "\"}",
                "application/json");
        });
        // Binding comes before the thread starts, so the port is known here and Base() is valid
        // for the test.
        m_Port = m_Server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(m_Port, 0);
        // listen_after_bind blocks until stop() is called, so it needs its own thread. SetUp then
        // waits until the server runs, so that the first request finds it listening.
        m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
        while (!m_Server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void TearDown() override {
        // The game goes first, while the server can still answer it. stop() then ends the listen
        // call, without which join would wait forever.
        BootFixture::TearDown();
        m_Server.stop();
        if (m_Thread.joinable()) m_Thread.join();
        PlatformComponentBase::SetReachabilitySource({});
        ProcedureCheckVersion::ResetStatics();
        GameService::isOpenGame = false;
        GameService::HadUpdateLocalInfo = false;
    }

    std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_Port) + "/"; }

    // Starts one game run pointed at the local server. The test calls it once per case and drops
    // m_Game in between.
    void Start() {
        Init(fs::path(PICTAVO_CONTENT_DIR) / "resources");
        GameEntry::QKConfig().VersionName = "1.0.0";
        GameEntry::QKConfig().SetNetConfig("CommonUrl", Base());
        ProcedureCheckVersion::ResetStatics();
        auto& resource = GameEntry::Resource();
        resource.SetPackageMode(false);
        auto updater = std::make_unique<testing::ScriptedUpdater>(resource);
        // The scripted list takes its resource version from the built-in record and has no
        // entries.
        updater->list = framework::VersionList(
            GameEntry::BuiltinData().GetVersionInfo()->InternalResourceVersion, {});
        // The updater is moved into the resource component, so its list has to be filled in before
        // this line.
        resource.SetResourceUpdater(std::move(updater));
    }

    // True once the check has handed over to either procedure that can follow it. With no current
    // procedure both casts give null, and the result is false.
    bool Handed() const {
        auto* current = GameEntry::Procedure().CurrentProcedure();
        return dynamic_cast<ProcedureUpdateResource*>(current) != nullptr ||
               dynamic_cast<ProcedurePreload*>(current) != nullptr;
    }

    httplib::Server m_Server;
    std::thread m_Thread;
    int m_Port = 0;
    // Atomic because the server's threads write these while the test's thread reads them.
    std::atomic<int> m_DocumentHits{0};
    std::atomic<int> m_RecordHits{0};
    std::atomic<bool> m_SawTime{false};
    // A plain int is enough: the test sets it before Start, ahead of the requests that read it.
    int m_RecordErrors = 0;
};

TEST_F(VersionCheckHttpTest, ServerErrorsAreRetriedThreeTimesBeforeTheBuiltInRecord) {
    struct Case {
        int errors;
        bool offline;
        int hits;
    };
    // Both cases make four record requests, the first try and three retries. With 3 errors the
    // fourth succeeds; with 10 it fails too, and the game starts offline from the built-in record.
    for (const Case& c : {Case{3, false, 4}, Case{10, true, 4}}) {
        SCOPED_TRACE(c.errors);
        m_RecordErrors = c.errors;
        m_RecordHits = 0;
        m_DocumentHits = 0;
        Start();
        ASSERT_TRUE(StepUntil([this] { return Handed(); }));
        // Only the record request is repeated; the document that names its address is fetched
        // once.
        EXPECT_EQ(m_DocumentHits.load(), 1);
        EXPECT_TRUE(m_SawTime.load());
        EXPECT_EQ(m_RecordHits.load(), c.hits);
        EXPECT_EQ(GameService::HadUpdateLocalInfo, c.offline);
        EXPECT_EQ(ProcedureCheckVersion::StartedOffline(), c.offline);
        if (!c.offline) {
            // Dots become underscores and the record's resource version is appended: "1.0.0" and 3
            // give "1_0_0_3", placed under the record's GameUpdateUrl.
            EXPECT_EQ(GameEntry::Resource().UpdatePrefixUri(), Base() + "1_0_0_3/Android");
        }
        // The next case needs a new game, and the static flags don't go away with the old one, so
        // they are cleared by hand.
        m_Game.reset();
        GameService::HadUpdateLocalInfo = false;
        GameService::isOpenGame = false;
    }
}

}  // namespace
}  // namespace game
