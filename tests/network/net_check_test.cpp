/*
 * Drives the platform component's network check through real HTTP probes while game time is
 * stepped by hand. The fixture adds web requests to the platform fixture and fixes the
 * reachability source at Wifi, so the result depends on the probe. The test points the probe first
 * at a refused port and then at a stub that answers, and checks the stored state, the failure
 * count and the moment of the next probe.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "framework/WebRequestComponent.h"
#include "network/GameServerStub.h"
#include "network/NetworkFixture.h"
#include "platform/PlatformFixture.h"
#include "HangGuard.h"

namespace game::testing {
namespace {

// The platform component's repeated network check running the real probe.
class NetworkCheck : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        auto& events = *m_Core.GetComponent<framework::EventSystem>();
        m_Core.AddComponent<framework::WebRequestComponent>(events).SetTimeout(2.0f);
        GameEntryBase::SetCore(&m_Core);
        ResetChannel();
        GameEntry::QKConfig().mCustomDic["OpenCheckNet"].mBoolValue = true;
        PlatformComponentBase::SetReachabilitySource([] { return EnumNetWorkState::Wifi; });
    }
    void TearDown() override {
        ResetChannel();
        PlatformFixture::TearDown();
    }

    void ProbeAt(const std::string& url) {
        GameEntry::QKConfig().SetNetConfig("CheckNetUrl1", url);
    }
    // Frames until the running probe has answered.
    bool PumpProbe() {
        // The deadline is real time, while each Step moves game time by a sixtieth of a second.
        // The short sleep gives the network real time to answer without game time racing ahead.
        const auto deadline = pictavo_testing::HangDeadline(std::chrono::seconds(10));
        while (CheckNetService::Instance().IsChecking()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

TEST_F(NetworkCheck, ConnectedDeviceWithoutInternetIsAloneUntilAProbeSucceeds) {
    GameServerStub server;
    ProbeAt("http://127.0.0.1:" + std::to_string(RefusedPort()) + "/");
    m_Platform->UpdateNetWork();
    EXPECT_TRUE(CheckNetService::Instance().IsChecking());
    ASSERT_TRUE(PumpProbe());
    EXPECT_EQ(m_Platform->StoredNetWorkState(), EnumNetWorkState::AloneAPPNotNet);
    EXPECT_EQ(m_Platform->AloneNotNetCheckCount(), 1);

    // The internet comes back: the re-check a minute later finds it and ends the run.
    ProbeAt(server.Url("/probe"));
    // StepSeconds adds one extra frame, so this reaches about 59.02 s, just short of the minute.
    // The 1.5 s step below crosses it, which places the re-check between the two.
    StepSeconds(59.0f);
    EXPECT_EQ(server.ProbeHits(), 0);
    StepSeconds(1.5f);
    ASSERT_TRUE(PumpProbe());
    EXPECT_EQ(server.ProbeHits(), 1);
    EXPECT_EQ(m_Platform->StoredNetWorkState(), EnumNetWorkState::Wifi);
    EXPECT_TRUE(m_Platform->GetNetWorkIsOpen());
    EXPECT_EQ(m_Platform->AloneNotNetCheckCount(), 0);
    // Two more minutes would be enough for two further re-checks if the run had not ended.
    StepSeconds(120.0f);
    EXPECT_EQ(server.ProbeHits(), 1);  // nothing more is scheduled after a success
}

}  // namespace
}  // namespace game::testing
