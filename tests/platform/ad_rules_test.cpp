// The game's ad rules on the platform component: the fourth-game rule, removed ads, the
// full-screen lock, results and their callbacks, the interstitial waiting overlay.

#include <gtest/gtest.h>

#include "game/app/Constant.h"
#include "game/app/QKNotification.h"
#include "platform/PlatformFixture.h"

namespace game::testing {
namespace {

class AdRulesTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        // The base fixture has to be set up first. The bridge is kept as a plain pointer that this
        // class never deletes, so that tests can read the calls it recorded.
        bridge = &UseRecordingBridge();
    }

    // Shows an ad by placement and records the statuses its callback receives.
    void Show(AdsType type, const std::string& placeId) {
        // All requests of a test append to the same list, so its order is the order in which the
        // answers arrived, not the order of the requests.
        m_Platform->ShowAdToConfig(type, placeId,
                                   [this](const QKAdData& d) { statuses.push_back(d.mStatus); });
    }
    // Builds the message text with the game's own ToJson, so the native answers in these tests
    // have the field names and types the receiver reads.
    std::string Result(AdsType type, const std::string& placeId, CallBackStatus status) {
        return QKAdData(type, placeId, status).ToJson();
    }

    RecordingBridge* bridge = nullptr;
    std::vector<CallBackStatus> statuses;
};

TEST_F(AdRulesTest, InterstitialsStartWithTheFourthGame) {
    struct Case {
        int games;
        bool requested;
    };
    // The counts 3 and 4 lie on either side of the limit: with 3 games nothing reaches the bridge,
    // with 4 the request does.
    for (const Case c : {Case{0, false}, Case{3, false}, Case{4, true}, Case{12, true}}) {
        // Both resets belong to every case. Without the clear, the 12-game case would also count
        // the call of the 4-game case; without the release, a lock left by that earlier
        // interstitial could get the next one refused.
        bridge->calls.clear();
        m_Platform->ReleaseAdLock();
        PlayerService::Instance().Data.GameCount = c.games;
        Show(AdsType::AT_Interstitial, Constant::AD::cp_003);
        EXPECT_EQ(bridge->Count("ShowConfigAd"), c.requested ? 1u : 0u) << c.games << " games";
    }
    // The dropped requests never answered.
    EXPECT_TRUE(statuses.empty());
}

TEST_F(AdRulesTest, RemovedAdsSuppressBannersAndInterstitialsButNotRewardedVideos) {
    PlayerService::Instance().Data.IsAdBlocking = true;
    Show(AdsType::AT_Interstitial, Constant::AD::cp_001);
    Show(AdsType::AT_Banner_Bottom, Constant::AD::ba_001);
    EXPECT_EQ(bridge->Count("ShowConfigAd"), 0u);
    // A suppressed request still answers, and with success, so code that waits for the ad to end
    // carries on for players who removed ads.
    EXPECT_EQ(statuses, (std::vector{CallBackStatus::CALL_SUCCESS, CallBackStatus::CALL_SUCCESS}));
    EXPECT_FALSE(LoadingWaitForm::IsShowing());

    Show(AdsType::AT_RewardVideo, Constant::AD::sp_002);
    // An assertion rather than an expectation, because the next check indexes the first recorded
    // call.
    ASSERT_EQ(bridge->Count("ShowConfigAd"), 1u);
    // Only the placement field is searched for, so the test does not depend on the other fields of
    // the JSON or on their order.
    EXPECT_NE(bridge->Named("ShowConfigAd")[0].args[0].find("\"mCpPlaceId\":\"sp_002\""),
              std::string::npos);
    EXPECT_EQ(statuses.size(), 2u);  // the video answers when it ends
}

TEST_F(AdRulesTest, SkipAdSwitchAnswersEveryRequestAtOnce) {
    // IsGM stays false here, which shows that the skip switch works without it.
    Native("GetTestConfig", R"({"IsGM":false,"IsSkipAd":true})");
    Show(AdsType::AT_RewardVideo, Constant::AD::sp_001);
    Show(AdsType::AT_Interstitial, Constant::AD::cp_003);
    EXPECT_EQ(bridge->Count("ShowConfigAd"), 0u);
    EXPECT_EQ(statuses, (std::vector{CallBackStatus::CALL_SUCCESS, CallBackStatus::CALL_SUCCESS}));
}

TEST_F(AdRulesTest, FullScreenLockRefusesForThirtySecondsThenIsForcedOpen) {
    Show(AdsType::AT_RewardVideo, Constant::AD::sp_001);
    EXPECT_TRUE(m_Platform->IsShowingAd());
    // Five seconds is well within the lock's thirty, so the request for a different placement is
    // refused as well: the lock covers all full-screen ads, not one placement.
    StepSeconds(5.0f);
    Show(AdsType::AT_RewardVideo, Constant::AD::sp_002);
    // The refused request is answered with a failure at once and never reaches the bridge, so the
    // count stays at the one call of the first video.
    EXPECT_EQ(statuses, (std::vector{CallBackStatus::CALL_FALIED}));
    EXPECT_EQ(bridge->Count("ShowConfigAd"), 1u);
    // Banners are not full-screen ads and pass the lock.
    Show(AdsType::AT_Banner_Bottom, Constant::AD::ba_001);
    EXPECT_EQ(bridge->Count("ShowConfigAd"), 2u);

    StepSeconds(26.0f);  // 31 s after the first request
    // The first video never reported a result, so only the timeout can have opened the lock: 5 s +
    // 26 s = 31 s. The third call is this video, after the first one and the banner, and it takes
    // the lock again for itself.
    Show(AdsType::AT_RewardVideo, Constant::AD::sp_002);
    EXPECT_EQ(bridge->Count("ShowConfigAd"), 3u);
    EXPECT_TRUE(m_Platform->IsShowingAd());
}

TEST_F(AdRulesTest, ShowStatusNeitherReleasesTheLockNorConsumesTheCallback) {
    Show(AdsType::AT_RewardVideo, Constant::AD::sp_001);
    // The show status comes over the same message as the final result. Were it taken for the
    // result, the player would be answered before the video had ended and a second ad could start
    // over it.
    Native("OnVideoAdReward",
           Result(AdsType::AT_RewardVideo, "sp_001", CallBackStatus::CALL_AD_SHOW));
    EXPECT_TRUE(m_Platform->IsShowingAd());
    EXPECT_TRUE(statuses.empty());
    Native("OnVideoAdReward",
           Result(AdsType::AT_RewardVideo, "sp_001", CallBackStatus::CALL_SUCCESS));
    EXPECT_FALSE(m_Platform->IsShowingAd());
    EXPECT_EQ(statuses, (std::vector{CallBackStatus::CALL_SUCCESS}));
    // Consumed: a second result reaches nobody.
    Native("OnVideoAdReward",
           Result(AdsType::AT_RewardVideo, "sp_001", CallBackStatus::CALL_SUCCESS));
    EXPECT_EQ(statuses.size(), 1u);
}

TEST_F(AdRulesTest, SecondRequestForAPlacementReplacesTheWaitingCallback) {
    int first = 0;
    int second = 0;
    // A banner is used because the lock would refuse a second full-screen request before it could
    // replace anything.
    m_Platform->ShowAdToConfig(AdsType::AT_Banner_Bottom, "ba_001",
                               [&](const QKAdData&) { ++first; });
    m_Platform->ShowAdToConfig(AdsType::AT_Banner_Bottom, "ba_001",
                               [&](const QKAdData&) { ++second; });
    Native("OnVideoAdReward",
           Result(AdsType::AT_Banner_Bottom, "ba_001", CallBackStatus::CALL_SUCCESS));
    // One waiting callback is kept per placement, so the first caller is never answered, not even
    // with a failure.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(AdRulesTest, FailedRewardedVideoShowsTheLoadingMessageAfterItsCallback) {
    Show(AdsType::AT_RewardVideo, Constant::AD::sp_001);
    Native("OnVideoAdReward",
           Result(AdsType::AT_RewardVideo, "sp_001", CallBackStatus::CALL_FALIED));
    // The callback has received the failure itself; the dialog checked next is shown in addition
    // and does not stand in for the answer.
    EXPECT_EQ(statuses, (std::vector{CallBackStatus::CALL_FALIED}));
    EXPECT_EQ(m_OpenedForms, (std::vector{UIFormId::MsgDialog}));
}

TEST_F(AdRulesTest, InterstitialWaitOverlayFollowsTheRequest) {
    // Hidden by the interstitial's status …
    Show(AdsType::AT_Interstitial, Constant::AD::cp_003);
    EXPECT_TRUE(LoadingWaitForm::IsShowing());
    // The show status takes the overlay down but does not end the ad, so the result sent next is
    // still needed to open the lock for the following step.
    Native("AdStatusListen",
           Result(AdsType::AT_Interstitial, "cp_003", CallBackStatus::CALL_AD_SHOW));
    EXPECT_FALSE(LoadingWaitForm::IsShowing());
    Native("OnVideoAdReward",
           Result(AdsType::AT_Interstitial, "cp_003", CallBackStatus::CALL_SUCCESS));

    // … never raised for a request the lock refuses …
    Show(AdsType::AT_RewardVideo, Constant::AD::sp_001);
    // The video requested just before holds the lock, so this interstitial is refused. An overlay
    // raised for it would have no native status to take it down.
    Show(AdsType::AT_Interstitial, Constant::AD::cp_003);
    EXPECT_FALSE(LoadingWaitForm::IsShowing());
    // Ends the video and releases the lock. Otherwise the last interstitial would be refused too
    // and its overlay would never appear.
    Native("OnVideoAdReward",
           Result(AdsType::AT_RewardVideo, "sp_001", CallBackStatus::CALL_SUCCESS));

    // … and taken down after 30 s when the native side never answers.
    Show(AdsType::AT_Interstitial, Constant::AD::cp_003);
    EXPECT_TRUE(LoadingWaitForm::IsShowing());
    // The two steps bracket the limit: at 29 s the overlay is still up, at 30.5 s it is gone.
    StepSeconds(29.0f);
    EXPECT_TRUE(LoadingWaitForm::IsShowing());
    StepSeconds(1.5f);
    EXPECT_FALSE(LoadingWaitForm::IsShowing());
}

TEST_F(AdRulesTest, BottomBannerLoadedAndShownAnnounceTheBanner) {
    int home = 0;
    int common = 0;
    // The number in the key keeps this fixture's two subscriptions apart, and the same key has to
    // be passed again to unsubscribe. The handlers hold references to local counters, so both must
    // be removed before the test returns.
    QKNotification::SubscribeNotification(
        Constant::Notification::EventId_Home, QKNotification::Key(this, 1),
        [&](const void*, const framework::GameEventArgs&) { ++home; });
    QKNotification::SubscribeNotification(
        Constant::Notification::EventId_Common, QKNotification::Key(this, 2),
        [&](const void*, const framework::GameEventArgs&) { ++common; });
    Native("AdStatusListen",
           Result(AdsType::AT_Banner_Bottom, "ba_001", CallBackStatus::CALL_AD_LOADED));
    Native("AdStatusListen",
           Result(AdsType::AT_Banner_Bottom, "ba_001", CallBackStatus::CALL_AD_SHOW));
    // The click is the counterexample. Loaded and shown each announce the banner once on both
    // events, which gives 2, and the click must not make it 3.
    Native("AdStatusListen",
           Result(AdsType::AT_Banner_Bottom, "ba_001", CallBackStatus::CALL_AD_CLICK));
    // The counters are read only after a frame has run, so that notifications queued for the next
    // frame are included.
    Step();
    EXPECT_EQ(home, 2);
    EXPECT_EQ(common, 2);
    QKNotification::UnsubscribeNotification(Constant::Notification::EventId_Home,
                                            QKNotification::Key(this, 1));
    QKNotification::UnsubscribeNotification(Constant::Notification::EventId_Common,
                                            QKNotification::Key(this, 2));
}

// Whatever the native side sends, a broken message changes nothing and rewards nobody.
TEST_F(AdRulesTest, MalformedNativeMessagesAreLoggedAndIgnored) {
    // A video and a purchase are left waiting on purpose: if a broken message were accepted, it
    // would show up as an answer to one of them or as a released lock.
    Show(AdsType::AT_RewardVideo, Constant::AD::sp_001);
    int paid = 0;
    m_Platform->ToPay(1, [&](const QKPayData&) { ++paid; });
    // The table covers different ways to be wrong: text that is no JSON, valid JSON that is not an
    // object, missing fields, a number sent as a string, 1e40 which fits no integer type, an
    // object where a list is expected, unknown callback names and an unknown method. Each entry
    // has to be dropped without touching what is waiting.
    const std::vector<std::pair<std::string, std::string>> messages = {
        {"OnVideoAdReward", "not json"},
        {"OnVideoAdReward", "[1,2,3]"},
        {"OnVideoAdReward", R"({"mPlaceId":"sp_001"})"},
        {"OnVideoAdReward", R"({"mType":"4","mStatus":1,"mPlaceId":"sp_001"})"},
        {"OnVideoAdReward", R"({"mType":4,"mStatus":1e40,"mPlaceId":"sp_001"})"},
        {"AdStatusListen", "{"},
        {"PaymentReturnData", R"({"mStatus":1})"},
        {"PaymentReturnData", "\x01\x02"},
        {"RecheckReturnData", R"({"mPayId":"1","mStatus":1})"},
        {"PaymentDataList", R"({"mType":1,"mValue":{"a":1}})"},
        {"FireBaseRemoteConfigData", R"({"mKey":"a"})"},
        {"PlatformCallBack", R"({"callBackName":"Nobody_1_1"})"},
        {"PlatformCallBack", R"({"data":1})"},
        {"LoginData", "{broken"},
        {"GetTestConfig", R"({"IsSkipAd":"yes"})"},
        {"NoSuchMethod", "{}"},
    };
    // Capturing starts after the two requests, so the log checks below see only what the messages
    // caused.
    engine::LogCapture log;
    for (const auto& [method, text] : messages) Native(method, text);
    EXPECT_TRUE(statuses.empty());
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(m_Platform->IsShowingAd());
    EXPECT_FALSE(m_Platform->IsSkipAd());
    // The recheck message names product 1, which is the one that removes ads, but as a string.
    // Reading it leniently would turn ads off here.
    EXPECT_FALSE(PlayerService::Instance().Data.IsAdBlocking);
    EXPECT_TRUE(log.Contains("NoSuchMethod"));
    EXPECT_TRUE(log.Contains("not a JSON object"));
    // The real answers still arrive afterwards.
    Native("OnVideoAdReward",
           Result(AdsType::AT_RewardVideo, "sp_001", CallBackStatus::CALL_SUCCESS));
    EXPECT_EQ(statuses, (std::vector{CallBackStatus::CALL_SUCCESS}));
}

TEST_F(AdRulesTest, MessageForAnotherReceiverIsDropped) {
    Show(AdsType::AT_RewardVideo, Constant::AD::sp_001);
    // Posts to the channel directly because the receiver's name has to differ. The payload is a
    // valid success for the waiting video, so only the name can be the reason it is dropped.
    NativeMessageChannel::Shared().Post(
        "SomeoneElse", "OnVideoAdReward",
        Result(AdsType::AT_RewardVideo, "sp_001", CallBackStatus::CALL_SUCCESS));
    Step();
    EXPECT_TRUE(statuses.empty());
}

}  // namespace
}  // namespace game::testing
