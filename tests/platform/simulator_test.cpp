// The desktop simulator as a player meets it: simulated ad views inside the game's UI,
// readiness after its delays, a rewarded video that pays only when its countdown ends,
// and the local analytics log.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/Button.h"
#include "engine/Screenshot.h"
#include "engine/Text.h"
#include "game/app/Constant.h"
#include "game/platform/AnalyticsBase.h"
#include "game/platform/AnalyticsLog.h"
#include "game/platform/DesktopAnalytics.h"
#include "game/platform/PlatformBridge.h"
#include "game/platform/PlatformInterface.h"
#include "platform/PlatformFixture.h"

namespace game::testing {
namespace {

// Two records are kept side by side: seen holds what the bridge reported to the component, and
// results holds what the component then told the code that asked for the ad. Comparing them shows
// whether a fault lies before or after the component.
class SimulatorTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        // Ads count as ready only once InitSdk has run, so it comes before any request here. The
        // one test that needs an unready bridge builds its own.
        m_Platform->InitSdk(0);
        Step();
        sim = &m_Platform->Bridge();
        // Record what the simulator tells the component, in order.
        m_Status = [this](const std::string& method, const std::string& text) {
            // Text that does not parse as ad data is left out of seen but is still passed on
            // below.
            if (auto d = QKAdData::FromJson(text))
                seen.push_back(method + ":" + ToString(d->mStatus));
            // The message must still reach the component, because its handling is what ends in the
            // callbacks that fill results.
            m_Platform->HandleNativeMessage(method, text);
        };
        NativeMessageChannel::Shared().Register(PlatformComponentBase::ReceiverName, m_Status);
    }

    // Each outcome is appended rather than overwritten, so a request that is answered twice shows
    // up as two entries.
    void Show(AdsType type, const std::string& placeId) {
        m_Platform->ShowAdToConfig(type, placeId,
                                   [this](const QKAdData& d) { results.push_back(d.mStatus); });
    }
    engine::Button* CloseButton() {
        // The path has to exist in the video view, since the lookup results are used directly.
        // Label below relies on the same.
        return sim->VideoNode()->Find("Node/CloseButton")->GetComponent<engine::Button>();
    }
    std::string Label(const std::string& path) {
        return sim->VideoNode()->Find(path)->GetComponent<engine::Text>()->GetText();
    }
    void Shoot(const std::string& name) {
        const std::string dir = PICTAVO_TEST_OUTPUT_DIR;
        // An existing directory is no error here, so several tests can write their pictures to the
        // same place.
        std::filesystem::create_directories(dir);
        engine::Screenshot::SaveFrame(dir + "/" + name);
    }

    // Points to the bridge the platform owns. It has to be fetched again whenever SetBridge puts
    // another one in.
    PlatformInterface* sim = nullptr;
    NativeMessageChannel::Handler m_Status;
    std::vector<std::string> seen;
    std::vector<CallBackStatus> results;
};

TEST_F(SimulatorTest, RewardedVideoPaysOnlyWhenItsCountdownEnds) {
    ASSERT_NE(sim->VideoNode(), nullptr);
    Show(AdsType::AT_RewardVideo, Constant::AD::sp_001);
    StepSeconds(0.1f);
    EXPECT_TRUE(sim->VideoNode()->ActiveSelf());
    EXPECT_EQ(Label("Node/Text"), "AT_RewardVideo");
    // The countdown lasts 5 s and the label fits a time left that is rounded up: about 4.9 s left
    // reads as 5, and after 2.1 s about 2.9 s left reads as 3.
    EXPECT_EQ(Label("Node/Countdown"), "Reward in 5 s");
    StepSeconds(2.0f);
    EXPECT_EQ(Label("Node/Countdown"), "Reward in 3 s");
    Shoot("simulator_rewarded.png");
    // The show has been reported by now, yet the caller has heard nothing: a show status alone
    // does not settle a rewarded request.
    EXPECT_TRUE(results.empty());
    // This brings the total to 5.3 s, which leaves a little room beyond the 5 s countdown for the
    // delay before the view appears.
    StepSeconds(3.2f);
    EXPECT_FALSE(sim->VideoNode()->ActiveSelf());
    EXPECT_EQ(results, (std::vector{CallBackStatus::CALL_SUCCESS}));
    EXPECT_EQ(seen, (std::vector<std::string>{"AdStatusListen:CALL_AD_SHOW",
                                              "OnVideoAdReward:CALL_SUCCESS"}));
    EXPECT_FALSE(m_Platform->IsShowingAd());
}

TEST_F(SimulatorTest, ClosingARewardedVideoEarlyGrantsNothing) {
    Show(AdsType::AT_RewardVideo, Constant::AD::sp_002);
    StepSeconds(1.0f);
    CloseButton()->Press();
    Step();
    EXPECT_FALSE(sim->VideoNode()->ActiveSelf());
    // The caller gets exactly one failure, and the player is told through a message dialog.
    EXPECT_EQ(results, (std::vector{CallBackStatus::CALL_FALIED}));
    EXPECT_EQ(m_OpenedForms, (std::vector{UIFormId::MsgDialog}));
    // Seven seconds after the request is well past the 5 s countdown, so a timer left running
    // would have added a second result by now.
    StepSeconds(6.0f);  // the countdown does not come back to pay later
    EXPECT_EQ(results.size(), 1u);
}

// The interstitial uses the same view and close button as the rewarded video, but closing it
// counts as success, because no reward depends on watching to the end.
TEST_F(SimulatorTest, InterstitialIsAPanelClosedByItsButton) {
    Show(AdsType::AT_Interstitial, Constant::AD::cp_003);
    StepSeconds(0.1f);
    EXPECT_TRUE(sim->VideoNode()->ActiveSelf());
    EXPECT_FALSE(LoadingWaitForm::IsShowing());  // the ad is on screen
    Shoot("simulator_interstitial.png");
    CloseButton()->Press();
    Step();
    EXPECT_EQ(results, (std::vector{CallBackStatus::CALL_SUCCESS}));
    EXPECT_FALSE(m_Platform->IsShowingAd());
}

TEST_F(SimulatorTest, WithoutVideoViewsAVideoSucceedsRightAfterItsShow) {
    // The switch is read when an ad is requested, not when the bridge is set up, so changing it
    // after InitSdk still works.
    sim->CanShowVideoView = false;
    Show(AdsType::AT_RewardVideo, Constant::AD::sp_001);
    // Nothing is reported from inside the request itself. Both messages follow within 0.05 s, in
    // the same order as with a view but without the 5 s wait.
    EXPECT_TRUE(seen.empty());
    StepSeconds(0.05f);
    EXPECT_EQ(seen, (std::vector<std::string>{"AdStatusListen:CALL_AD_SHOW",
                                              "OnVideoAdReward:CALL_SUCCESS"}));
    EXPECT_EQ(results, (std::vector{CallBackStatus::CALL_SUCCESS}));
}

TEST_F(SimulatorTest, BannerIsAStripAtTheBottomAndClosesAgain) {
    m_Platform->InitBanner();
    StepSeconds(0.1f);
    engine::Node* banner = sim->BottomBannerNode();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->ActiveSelf());
    // An anchor of zero on the y axis is the bottom edge of the parent.
    EXPECT_EQ(banner->Transform().AnchorMin().y, 0.0f);
    Shoot("simulator_banner.png");
    m_Platform->CloseBanner();
    StepSeconds(0.1f);
    EXPECT_FALSE(banner->ActiveSelf());
    // Only the last entry is compared, because opening the banner may have put its own messages
    // before it.
    EXPECT_EQ(seen.back(), "AdStatusListen:CALL_CLOSE");
}

TEST_F(SimulatorTest, BannerRequestedTwiceBeforeItIsReadyIsShownOnce) {
    // This bridge is separate from the platform's, but it has the same receiver name, so its
    // messages still reach the recording handler and are counted in seen.
    PlatformInterface fresh(PlatformComponentBase::ReceiverName);  // InitSdk not run: nothing ready
    AdParam::Handle param = AdParam::CreateParam();
    param->mType = static_cast<int>(AdsType::AT_Banner_Bottom);
    param->mCpPlaceId = "ba_001";
    // Confirms that the banner is not ready yet. Otherwise the two requests below would not test
    // the waiting case.
    EXPECT_FALSE(fresh.CheckConfigAd(*param));
    fresh.ShowConfigAd(*param);
    fresh.ShowConfigAd(*param);
    StepSeconds(0.1f);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "AdStatusListen:CALL_AD_SHOW"), 1);
}

// A desktop without an ad network: no banner, no interstitial, and a rewarded action pays
// when the player collects it from the game's own card.
class DesktopWithoutAdsTest : public SimulatorTest {
protected:
    void SetUp() override {
        SimulatorTest::SetUp();
        // The base SetUp has already made a simulating bridge, so the mode is changed first and
        // then a second bridge is made and swapped in.
        PlatformBridge::SetDesktopAds(DesktopAds::None);
        auto bridge = std::make_unique<PlatformInterface>(PlatformComponentBase::ReceiverName);
        bridge->InitSdk(0);
        m_Platform->SetBridge(std::move(bridge));
        Step();
        // The earlier pointer refers to the bridge that was just replaced.
        sim = &m_Platform->Bridge();
    }
    void TearDown() override {
        // The mode is a static setting that outlives the test, so it is put back for the tests
        // that run later in the same process.
        PlatformBridge::SetDesktopAds(DesktopAds::Simulate);
        SimulatorTest::TearDown();
    }
};

TEST_F(DesktopWithoutAdsTest, BannersAndInterstitialsNeverShowRewardsComeFromTheCard) {
    EXPECT_FALSE(sim->HasAdNetwork());
    EXPECT_EQ(sim->VideoNode(), nullptr);
    EXPECT_EQ(sim->BottomBannerNode(), nullptr);
    m_Platform->InitBanner();
    Show(AdsType::AT_Interstitial, Constant::AD::cp_003);
    StepSeconds(0.5f);
    // The interstitial's caller goes on at once, as after an ad that ended; nothing showed.
    EXPECT_EQ(results, (std::vector{CallBackStatus::CALL_SUCCESS}));
    EXPECT_FALSE(LoadingWaitForm::IsShowing());
    EXPECT_TRUE(seen.empty());
    // Emptied so that the checks below see only the outcome of the rewarded request.
    results.clear();

    engine::Node* card = sim->RewardCardNode();
    ASSERT_NE(card, nullptr);
    Show(AdsType::AT_RewardVideo, Constant::AD::sp_001);
    // Ten seconds is twice the simulated countdown, which shows that time alone neither pays nor
    // closes the card.
    StepSeconds(10.0f);  // the card waits for the player
    ASSERT_TRUE(card->ActiveSelf());
    EXPECT_TRUE(results.empty());
    EXPECT_NE(card->Find("Panel/Text")->GetComponent<engine::Text>()->GetText(), "");
    card->Find("Panel/CollectBtn")->GetComponent<engine::Button>()->Press();
    Step();
    EXPECT_FALSE(card->ActiveSelf());
    EXPECT_EQ(results, (std::vector{CallBackStatus::CALL_SUCCESS}));
    EXPECT_FALSE(m_Platform->IsShowingAd());
    EXPECT_TRUE(m_OpenedForms.empty());  // no "video not ready" message
}

TEST_F(SimulatorTest, PurchasesAndLoginsSucceedAtOnce) {
    bool bought = false;
    m_Platform->ToPay(
        1, [&](const QKPayData& d) { bought = d.mStatus == CallBackStatus::CALL_SUCCESS; });
    std::string openId;
    m_Platform->Login([&](const NetLoginData* d) { openId = d ? d->openid : ""; }, 0);
    // The callbacks write to locals of this test by reference, so they have to run before it ends.
    // One frame is enough for both.
    Step();
    EXPECT_TRUE(bought);
    // Besides the callback, buying item 1 is expected to leave ad blocking set in the player's
    // data.
    EXPECT_TRUE(PlayerService::Instance().Data.IsAdBlocking);
    EXPECT_FALSE(openId.empty());
}

TEST_F(SimulatorTest, AnalyticsCallsGoToTheLocalLog) {
    auto analytics = AnalyticsBase::Create(m_Dir);
    analytics->LevelStart("7");
    analytics->LevelEnd("Level7", 0, false);
    analytics->OnProcessFailAction("lost", "7", "", 120.0f);
    // The log is read only after its writer is destroyed, so that buffered lines are in the file.
    analytics.reset();
    std::ifstream in(m_Dir / DesktopAnalytics::LogFile);
    std::vector<nlohmann::json> lines;
    // Every line is a JSON document of its own. One that does not parse throws and fails the test.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["name"], "level_start");
    EXPECT_EQ(lines[0]["params"], nlohmann::json({{"level_name", "7"}}));
    EXPECT_EQ(lines[1]["params"],
              nlohmann::json({{"level_name", "Level7"}}));  // no success_bool on a loss
    // Process calls are logged in another form than events: the call name and a status field, with
    // the failure carried by the status rather than by the name.
    EXPECT_EQ(lines[2]["call"], "OnProcessAction");
    EXPECT_EQ(lines[2]["status"], "fail");
    EXPECT_GE(lines[0]["time"].get<std::int64_t>(), PlatformFixture::kStartUtcMillis);
}

}  // namespace
}  // namespace game::testing
