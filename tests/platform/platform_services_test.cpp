// Purchases, vibration, native actions with their answers, login, remote configuration,
// the network state and its re-check, the background simulation and the tablet test.

#include <gtest/gtest.h>

#include <set>

#include "engine/Log.h"
#include "framework/SettingComponent.h"
#include "game/app/Constant.h"
#include "game/app/QKDebug.h"
#include "game/app/QKLogHelper.h"
#include "platform/PlatformFixture.h"

namespace game::testing {
namespace {

class PlatformServicesTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        bridge = &UseRecordingBridge();
    }
    // Only the product and the status are set, and the other fields keep their defaults, so the
    // rules under test have to manage with these two.
    static std::string Pay(int payId, CallBackStatus status) {
        QKPayData d;
        d.mPayId = payId;
        d.mStatus = status;
        return d.ToJson();
    }
    RecordingBridge* bridge = nullptr;
};

TEST_F(PlatformServicesTest, RemoveAdsPurchaseAndItsRestoreTurnAdsOff) {
    struct Case {
        const char* method;
        CallBackStatus status;
        bool adsOff;
    };
    // A product that is already owned counts as bought, which lets a player who pays again get the
    // removal back. The failed cases show that receiving an answer is not enough on its own, for a
    // purchase as well as for a recheck.
    for (const Case c :
         {Case{"PaymentReturnData", CallBackStatus::CALL_SUCCESS, true},
          Case{"PaymentReturnData", CallBackStatus::CALL_BILLING_ALREADY_OWNED, true},
          Case{"PaymentReturnData", CallBackStatus::CALL_FALIED, false},
          Case{"RecheckReturnData", CallBackStatus::CALL_SUCCESS, true},
          Case{"RecheckReturnData", CallBackStatus::CALL_FALIED, false}}) {
        // The flag, the purchase cache and the recorded calls all outlast a case. Without the
        // resets, the failed purchase in the third case would find ads already off from the
        // second.
        PlayerService::Instance().Data.IsAdBlocking = false;
        m_Platform->mPurchaseDict.clear();
        bridge->calls.clear();
        Native(c.method, Pay(Constant::Player::RemoveAdId, c.status));
        EXPECT_EQ(PlayerService::Instance().Data.IsAdBlocking, c.adsOff)
            << c.method << " " << ToString(c.status);
        // The remove-ads product has the id 1, so the cache is expected to hold that key after a
        // success and to stay without it after a failure.
        EXPECT_EQ(m_Platform->mPurchaseDict.count(1), c.adsOff ? 1u : 0u);
        // Turning ads off tells the native side and closes the banner.
        EXPECT_EQ(bridge->Count("CloseConfigAd"), c.adsOff ? 1u : 0u);
        const auto actions = bridge->Named("CustomMethod");
        // The empty test comes first because a failed purchase may send no action at all, and then
        // there is no first entry to read.
        const bool told =
            !actions.empty() && actions[0].args == std::vector<std::string>{"AdBlocking", "true"};
        EXPECT_EQ(told, c.adsOff);
    }
}

TEST_F(PlatformServicesTest, PurchaseAnswerCompletesTheWaitingCallbackWhateverItsStatus) {
    std::vector<CallBackStatus> answers;
    m_Platform->ToPay(1, [&](const QKPayData& d) { answers.push_back(d.mStatus); });
    ASSERT_EQ(bridge->Count("ToPay"), 1u);
    EXPECT_EQ(bridge->Named("ToPay")[0].args, (std::vector<std::string>{"1", "3"}));  // bought once
    Native("PaymentReturnData", Pay(1, CallBackStatus::CALL_CANCEL));
    // The cancel has already used up the callback, so this later success adds nothing and the list
    // keeps its single entry.
    Native("PaymentReturnData", Pay(1, CallBackStatus::CALL_SUCCESS));  // nobody waits any more
    EXPECT_EQ(answers, (std::vector{CallBackStatus::CALL_CANCEL}));

    // A purchase without a callback replaces the waiting one and is never called back.
    m_Platform->ToPay(1, [&](const QKPayData& d) { answers.push_back(d.mStatus); });
    m_Platform->ToPay(1, nullptr);
    // The list still has one entry because the callback given two lines earlier was dropped by the
    // request without one; it does not come back for this success.
    Native("PaymentReturnData", Pay(1, CallBackStatus::CALL_SUCCESS));
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(PlatformServicesTest, OwnedProductsListFillsThePurchaseCache) {
    // The null between the two products is skipped without losing the entry after it, so products
    // 1 and 7 are both stored.
    Native(
        "PaymentDataList",
        R"({"mType":1,"mValue":[{"mPayId":1,"mStatus":1,"mPrice":"$1.99"},null,{"mPayId":7,"mStatus":1}]})");
    ASSERT_EQ(m_Platform->mPurchaseDict.size(), 2u);
    // operator[] would add a missing product, so the size is checked before this read.
    EXPECT_EQ(m_Platform->mPurchaseDict[1].mPrice, "$1.99");
    EXPECT_FALSE(PlayerService::Instance().Data.IsAdBlocking);  // a price list buys nothing
    // The same kind of list under type 3 is not stored: product 9 stays out of the cache.
    Native("PaymentDataList", R"({"mType":3,"mValue":[{"mPayId":9,"mStatus":1}]})");
    EXPECT_EQ(m_Platform->mPurchaseDict.count(9), 0u);
}

TEST_F(PlatformServicesTest, VibrationFollowsThePlayersSwitch) {
    m_Platform->Vibrate(20);
    // The first call went through with the setting untouched, so vibration is on by default here.
    // With the switch off the next call is dropped, which makes 35 the second recorded duration,
    // not the third.
    GameEntry::Setting().SetBool(Constant::Setting::Vibrate, false);
    m_Platform->Vibrate(20);
    GameEntry::Setting().SetBool(Constant::Setting::Vibrate, true);
    m_Platform->Vibrate(35);
    const auto calls = bridge->Named("Vibrate");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].args[0], "35");
}

TEST_F(PlatformServicesTest, AsyncActionsAnswerByUniqueCallbackName) {
    std::vector<std::string> answers;
    // Two calls within the same clock tick still get different names.
    m_Platform->WriteSnapshot("save-a", [&](const std::string& data) { answers.push_back(data); });
    m_Platform->ResolvedSnapshot(true, [&](const std::string& data) { answers.push_back(data); });
    const auto sent = bridge->Named("CustomMethod");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].args[0], "WriteSnapshot");
    EXPECT_EQ(sent[1].args[0], "ResolvedSnapshot");
    // The name is generated inside the platform and sent to the native side in the JSON, so the
    // test has to read it there to be able to answer.
    const auto first = nlohmann::json::parse(sent[0].args[1]);
    const auto second = nlohmann::json::parse(sent[1].args[1]);
    EXPECT_EQ(first["saveData"], "save-a");
    // The flag travels as the text "True", not as a JSON boolean.
    EXPECT_EQ(second["isSaveConflict_boolean"], "True");
    const std::string name1 = first["callBackName"];
    const std::string name2 = second["callBackName"];
    EXPECT_NE(name1, name2);
    EXPECT_TRUE(name1.starts_with("WriteSnapshot_"));
    EXPECT_TRUE(name2.starts_with("WriteSnapshot_"));  // resolving answers under the write's name

    // The callback receives the whole message text, not just one field, so the expected answer is
    // this same string.
    const std::string answer = R"({"callBackName":")" + name2 + R"(","ok":true})";
    Native("PlatformCallBack", answer);
    Native("PlatformCallBack", answer);  // once only
    EXPECT_EQ(answers, (std::vector{answer}));
    // Answering the second call must leave the first one registered, although both names start
    // with the same prefix.
    EXPECT_TRUE(m_Platform->HasCustomCallBack(name1));
    EXPECT_FALSE(m_Platform->HasCustomCallBack(name2));
}

TEST_F(PlatformServicesTest, FixedActionsSendTheirNamesAndArguments) {
    m_Platform->GotoReview(5);
    m_Platform->SetAdBlockingStatus(false);
    m_Platform->ShowSplashStatus(true);
    m_Platform->CMPPolicyRequest();
    m_Platform->LocalNotification("Hi", "Come back", 3600, "");
    const auto sent = bridge->Named("CustomMethod");
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0].args, (std::vector<std::string>{"GotoReview", "5"}));
    // The spelling of the flags differs by action: "false" in lower case here, "True" with a
    // capital for the splash status. One shared formatter would change one of the two messages.
    EXPECT_EQ(sent[1].args, (std::vector<std::string>{"AdBlocking", "false"}));
    EXPECT_EQ(sent[2].args, (std::vector<std::string>{"ShowSplashStatus", "True"}));
    EXPECT_EQ(sent[3].args, (std::vector<std::string>{"CMPPolicy", "request"}));
    // The delay is sent as text, the keys keep this order, and the empty last argument adds no
    // field.
    EXPECT_EQ(sent[4].args[1],
              R"({"type":"PushContent","title":"Hi","content":"Come back","time_long":"3600"})");

    // Queries are answered by name from this map, and the boolean one has to turn the text "True"
    // into true.
    bridge->answers["JoinQQGroup"] = "True";
    bridge->answers["PrivacyPolicy"] = "https://example.invalid/privacy";
    EXPECT_TRUE(m_Platform->JoinQQGroup("k"));
    EXPECT_EQ(m_Platform->GetPrivacyPolicyUrl(), "https://example.invalid/privacy");
}

TEST_F(PlatformServicesTest, LoginAnswersOnceWithTheRecord) {
    std::vector<std::string> ids;
    m_Platform->Login([&](const NetLoginData* d) { ids.push_back(d ? d->openid : "<none>"); }, 0);
    Native("LoginData", R"({"openid":"p-1","name":"Ann"})");
    EXPECT_TRUE(m_Platform->IsGPLogin);
    // The first answer used up its callback, so a new request is needed before the next delivery
    // can reach anyone.
    m_Platform->Login([&](const NetLoginData* d) { ids.push_back(d ? d->openid : "<none>"); }, 0);
    // A delivery without a record still answers the waiting caller, with a null pointer, and
    // clears the login flag that the first one had set.
    Native("LoginData", "");
    EXPECT_FALSE(m_Platform->IsGPLogin);
    EXPECT_EQ(ids, (std::vector<std::string>{"p-1", "<none>"}));
}

TEST_F(PlatformServicesTest, RemoteValuesReadTypedAndMalformedOnesReadAsDefaults) {
    // Reading a value before the configuration has arrived is allowed and gives the type's
    // default.
    EXPECT_EQ(m_Platform->GetConfigInt("missing"), 0);  // before any delivery
    // The null entry and the one without a key are skipped while the rest of the list is still
    // read; the second "lives" comes after both of them and has to be found.
    Native("FireBaseRemoteConfigData", R"([{"mKey":"lives","mValue":"12","mDataType":1},
        {"mKey":"ratio","mValue":"0.75"},{"mKey":"on","mValue":"true"},{"mKey":"big","mValue":"9000000000"},
        {"mKey":"bad","mValue":"twelve"},null,{"mValue":"no key"},{"mKey":"lives","mValue":"13"}])");
    EXPECT_EQ(m_Platform->GetConfigInt("lives"), 13);  // a repeated key replaces the earlier entry
    EXPECT_EQ(m_Platform->GetConfigInt("lives"), 13);
    EXPECT_DOUBLE_EQ(m_Platform->GetConfigDouble("ratio"), 0.75);
    EXPECT_TRUE(m_Platform->GetConfigBool("on"));
    // Nine billion does not fit a 32-bit integer, whose maximum is 2147483647, so this value needs
    // the long reader.
    EXPECT_EQ(m_Platform->GetConfigLong("big"), 9'000'000'000);
    EXPECT_EQ(m_Platform->GetConfigStr("bad"), "twelve");
    engine::LogCapture log;
    // The entry exists, as its string read has just shown, but "twelve" is no number. The typed
    // readers fall back to 0 or false and log the key.
    EXPECT_EQ(m_Platform->GetConfigInt("bad"), 0);
    EXPECT_FALSE(m_Platform->GetConfigBool("bad"));
    EXPECT_EQ(m_Platform->GetConfigOldLong("bad"), 0);
    EXPECT_TRUE(log.Contains("'bad'"));
    // The raw lookup gives null for an unknown key instead of a default, so its callers have to
    // test the result.
    EXPECT_EQ(m_Platform->GetFBCData("unknown"), nullptr);
}

TEST_F(PlatformServicesTest, FailedNetworkChecksRetryTenTimesAndASuccessResetsTheCount) {
    // The adapter reports Wifi throughout, so a failed state can only come from the check itself.
    PlatformComponentBase::SetReachabilitySource([] { return EnumNetWorkState::Wifi; });
    GameEntry::QKConfig().mCustomDic["OpenCheckNet"].mBoolValue = true;
    int checks = 0;
    bool answer = false;
    // The check answers before it returns, so a recheck is complete once the call that started it
    // is done. It holds the answer by reference, which lets the test switch from failure to
    // success without installing a new check.
    m_Platform->SetNetworkCheck([&](std::function<void(bool)> done) { ++checks, done(answer); },
                                [] {});
    m_Platform->UpdateNetWork();
    // Twelve simulated minutes are meant to leave time after the tenth check for an eleventh to
    // show up if the limit did not hold.
    StepSeconds(60.0f * 12);
    EXPECT_EQ(checks, 10);  // no eleventh check
    EXPECT_EQ(m_Platform->StoredNetWorkState(), EnumNetWorkState::AloneAPPNotNet);
    EXPECT_FALSE(m_Platform->GetNetWorkIsOpen());

    answer = true;
    m_Platform->RecoveryCheckNetWork();
    // The success restores the adapter's state at once, without a frame in between, and the count
    // goes back to 0.
    EXPECT_EQ(m_Platform->StoredNetWorkState(), EnumNetWorkState::Wifi);
    EXPECT_EQ(m_Platform->AloneNotNetCheckCount(), 0);

    // The next outage gets its full run of re-checks again.
    answer = false;
    checks = 0;
    m_Platform->UpdateNetWork();
    StepSeconds(60.0f * 12);
    // The expected number is the full ten again. Had the count not been reset by the success, the
    // limit would already have been used up in the first outage.
    EXPECT_EQ(checks, 10);
}

TEST_F(PlatformServicesTest, NoNetworkOpensTheNetworkErrorForm) {
    PlatformComponentBase::SetReachabilitySource([] { return EnumNetWorkState::No; });
    // The question has a side effect: without a network it opens the error form itself, so callers
    // need not open one.
    EXPECT_FALSE(m_Platform->HasNetwork());
    EXPECT_EQ(m_OpenedForms, (std::vector{UIFormId::NetErrorForm}));
    PlatformComponentBase::SetReachabilitySource([] { return EnumNetWorkState::Mobile; });
    EXPECT_TRUE(m_Platform->HasNetwork());
}

// Pictures from this machine need no network adapter; a name that only looks like a
// loopback address is a remote host.
TEST_F(PlatformServicesTest, AContentServerOnThisMachineNeedsNoNetwork) {
    PlatformComponentBase::SetReachabilitySource([] { return EnumNetWorkState::No; });
    const struct {
        const char* server;
        bool local;
    } cases[] = {
        {"file:///srv/pictavo/server/", true},
        {"http://127.0.0.1:8123/", true},
        {"http://localhost:8123/", true},
        {"http://[::1]:8123/", true},
        {"https://cdn.example.com/pictavo/", false},
        {"http://127.0.0.1.example.com/", false},
        {"http://192.0.2.7/", false},
    };
    for (const auto& c : cases) {
        // Forms from an earlier case would hide whether this one opened the error form.
        m_OpenedForms.clear();
        GameEntry::QKConfig().SetNetConfig("CommonUrl", c.server);
        EXPECT_EQ(m_Platform->HasNetwork(), c.local) << c.server;
        // The form has to stay closed exactly when the server is local, so the same flag serves
        // both checks.
        EXPECT_EQ(m_OpenedForms.empty(), c.local) << c.server;
    }
}

TEST_F(PlatformServicesTest, BackgroundSimulationPausesOnceAndRestores) {
    auto& base = *m_Core.GetComponent<BaseComponent>();
    // A speed other than the usual 1 shows that the saved value is restored and not simply a
    // default.
    base.SetGameSpeed(1.5f);
    Native("SimulateBackgroundAction", "1");
    Native("SimulateBackgroundAction", "1");  // a second "1" must not save the paused speed
    EXPECT_FLOAT_EQ(base.GameSpeed(), 0.0f);
    Native("SimulateBackgroundAction", "0");
    EXPECT_FLOAT_EQ(base.GameSpeed(), 1.5f);
    // A second "0" finds no pause to end and must leave the speed as it is.
    Native("SimulateBackgroundAction", "0");
    EXPECT_FLOAT_EQ(base.GameSpeed(), 1.5f);
}

TEST_F(PlatformServicesTest, TabletTestReadsTheStartOfTheModel) {
    struct Case {
        const char* model;
        bool tablet;
    };
    // Leading spaces and upper case are tolerated, while "ip" is shorter than the prefix and must
    // be refused without reading past its end.
    for (const Case c :
         {Case{"iPad13,4", true}, Case{"  IPAD mini", true}, Case{"iPhone15,2", false},
          Case{"ip", false}, Case{"", false}, Case{"Pixel 8", false}}) {
        EXPECT_EQ(PlatformComponentBase::IsIpadModel(c.model), c.tablet) << c.model;
    }
    PlatformComponentBase::SetDeviceModelSource([] { return std::string("iPad7,5"); });
    EXPECT_TRUE(m_Platform->IsIpad());
}

TEST_F(PlatformServicesTest, SdkStartsOnceAndExceptionReportsDoNotReenter) {
    m_Platform->InitSdk(0);
    m_Platform->InitSdk(0);
    EXPECT_EQ(bridge->Count("InitSdk"), 1u);

    // A log sink that forwards errors as crash records, like the game's.
    const int sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view message) {
        if (level >= engine::LogLevel::Error)
            m_Platform->RecordCustomException("Error", std::string(message), "");
    });
    m_Platform->RecordCustomException("NullReferenceException", "boom", "A.B ()\nC.D ()");
    // The sink is removed before the checks because it captures this fixture and would still be
    // called after the test has ended.
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(bridge->Count("RecordCustomException"), 1u);
    const auto logged = bridge->Named("CustomMethod");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].args, (std::vector<std::string>{"LogNormal", "A.B ()\nC.D ()"}));
}

// The game's crash-forwarding sink hands an error to the bridge without logging it again:
// one line on the console, one crash record.
TEST_F(PlatformServicesTest, AnErrorIsLoggedOnceAndForwardedOnce) {
    // The forwarding has to be in place before the error is logged, and Uninstall below takes it
    // out again so that later tests do not report through it.
    QKLogHelper::LogMessageReceived({});
    engine::Log::SetConsoleEnabled(true);
    ::testing::internal::CaptureStderr();
    QKDebug::Error("the data folder is a file");
    const std::string console = ::testing::internal::GetCapturedStderr();
    // The console and the forwarding are switched off before the checks, so a failing check cannot
    // leave them on for the tests that follow.
    engine::Log::SetConsoleEnabled(false);
    QKLogHelper::Uninstall();
    std::size_t lines = 0;
    // Counts the occurrences of the message, moving on by one character after each hit, so two
    // copies on the same line would count as two.
    for (std::size_t at = console.find("the data folder is a file"); at != std::string::npos;
         at = console.find("the data folder is a file", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << console;
    EXPECT_EQ(bridge->Count("RecordCustomException"), 1u);
}

TEST_F(PlatformServicesTest, DictionaryPoolKeepsTwenty) {
    std::vector<std::unique_ptr<PlatformComponentBase::ParamDictionary>> taken;
    // Twenty-one dictionaries are out at the same time, one more than the pool keeps, so the last
    // one returned has to be dropped and not stored.
    for (int i = 0; i < 21; ++i) taken.push_back(m_Platform->ParamDic());
    (*taken[0])["k"] = "v";
    for (auto& dic : taken) m_Platform->RecycleDic(std::move(dic));
    EXPECT_EQ(m_Platform->PooledDictionaryCount(), 20u);
    // One of the returned dictionaries had an entry in it. They must be emptied on the way back or
    // out, or an old parameter would turn up in a later event.
    EXPECT_TRUE(m_Platform->ParamDic()->empty());
}

TEST_F(PlatformServicesTest, EventsCarryTheirParametersAsJson) {
    auto dic = m_Platform->ParamDic();
    m_Platform->SendEvent("empty", dic.get());
    (*dic)["b"] = "2";
    (*dic)["a"] = "1";
    m_Platform->SendEvent("named", dic.get(), true);
    const auto sent = bridge->Named("OnEventCount");
    ASSERT_EQ(sent.size(), 2u);
    // An empty dictionary is sent as an empty text, not as "{}".
    EXPECT_EQ(sent[0].args, (std::vector<std::string>{"empty", ""}));
    // The parameters keep the order in which they were added, "b" before "a", and the third
    // argument of SendEvent adds the extra "ShuShu" entry at the end.
    EXPECT_EQ(sent[1].args,
              (std::vector<std::string>{"named", R"({"b":"2","a":"1","ShuShu":"true"})"}));
}

}  // namespace
}  // namespace game::testing
