// The Android bridge against a Java VM started in this process: Java stand-ins of the two
// native service classes record every static call (method, argument order and types) and
// answer through the native message method, some from Java threads of their own.

#if defined(PICTAVO_HAS_JVM)

#include <gtest/gtest.h>
#include <jni.h>

#include <sstream>

#include "game/app/Constant.h"
#include "game/platform/JniComponent.h"
#include "platform/PlatformFixture.h"

namespace game::testing {
namespace {

// One VM per process (the JNI allows no second); made on first use, never destroyed.
JavaVM* TestVM() {
    // The initializer runs once, and a failed start is remembered as null too, so later tests fail
    // on the same check instead of trying to start the VM again.
    static JavaVM* vm = [] {
        // The option below only points into this string, so it has to live until JNI_CreateJavaVM
        // has returned.
        std::string classpath = std::string("-Djava.class.path=") + PICTAVO_JAVA_CLASSPATH;
        JavaVMOption options[2];
        options[0].optionString = classpath.data();
        // Makes the VM check the JNI calls made to it, so misuse by the bridge, such as a call
        // made while an exception is pending, is reported.
        options[1].optionString = const_cast<char*>("-Xcheck:jni");
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        // An option the VM does not know makes the start fail instead of being ignored silently.
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* made = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&made, reinterpret_cast<void**>(&env), &args) != JNI_OK)
            return static_cast<JavaVM*>(nullptr);
        return made;
    }();
    return vm;
}

class JniContractTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs without
        // a VM; TearDown still runs.
        ASSERT_NE(TestVM(), nullptr) << "the Java VM did not start";
        // The order matters: the VM and the bridge kind are set first, because InitPlatform relies
        // on both, and the IsNative check then confirms that the JNI bridge is really in use.
        JniComponent::SetJavaVM(TestVM());
        PlatformBridge::SetKind(PlatformBridge::Kind::Jni);
        m_Platform->InitPlatform();
        ASSERT_TRUE(m_Platform->Bridge().IsNative());
        Drain();  // the service objects' construction
    }
    void TearDown() override {
        // The kind is set on the class and outlives this fixture. Without the reset, tests that
        // run later in the same process would also get the JNI bridge.
        PlatformBridge::SetKind(PlatformBridge::Kind::Simulator);
        PlatformFixture::TearDown();
    }

    // The calls the Java side recorded since the last drain.
    std::vector<std::string> Drain() {
        JNIEnv* env = nullptr;
        // This works without attaching because the thread that creates a VM is attached to it, and
        // the tests run on that thread.
        TestVM()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
        jclass cls = env->FindClass("com/qk/jni/JniService");
        jmethodID drain = env->GetStaticMethodID(cls, "drain", "()Ljava/lang/String;");
        auto text = static_cast<jstring>(env->CallStaticObjectMethod(cls, drain));
        const char* chars = env->GetStringUTFChars(text, nullptr);
        // The text is copied before the characters are released, since the pointer is not valid
        // after that.
        std::string all = chars;
        env->ReleaseStringUTFChars(text, chars);
        // This thread was not entered from Java, so its local references are not freed by a return
        // to Java code; without the deletes they would pile up with each drain.
        env->DeleteLocalRef(text);
        env->DeleteLocalRef(cls);
        std::vector<std::string> lines;
        std::istringstream in(all);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

TEST_F(JniContractTest, EveryStaticCallReachesItsJavaMethodWithItsArguments) {
    PlatformComponent& p = *m_Platform;
    p.InitSdk(0);
    p.HideLogo();
    p.Vibrate(20);
    p.Rate(5);
    p.ToShare("Pictavo", "Spot it", "https://pictavo.invalid");
    p.DownloadApp("market://details");
    p.OnLoginOut();
    p.SubscribeState("vip");
    p.CopyToClipboard("code-1");
    p.ExitGame();
    p.CloseAd(AdsType::AT_Banner_Top);
    p.ShowAd(AdsType::AT_Banner_Bottom, "ba_001", nullptr, 3, 4);
    p.CloseConfigAd(AdsType::AT_Banner_Bottom, "ba_001");
    p.OnProcessAction("start", "stage", "7", "", 1.5f);
    p.OnResourceAction(2, "coin", 10.25f, "hint", "h1");
    // The three event calls only borrow this dictionary through a raw pointer. Handing it back to
    // the pool must come after the last of them, and the local pointer is empty from then on.
    auto dic = p.ParamDic();
    (*dic)["k"] = "v";
    p.OnEventUserProperty("user_level", dic.get());
    p.OnUserProperty("user_group", dic.get());
    p.SendEvent("level_start", dic.get());
    p.RecycleDic(std::move(dic));
    // The whole list is compared, so a missing, extra or reordered call fails the test just as a
    // wrong argument does.
    EXPECT_EQ(
        Drain(),
        (std::vector<std::string>{
            "initSdk|0",
            "hideLogo",
            "vibrate|60",  // the native side takes three times the duration
            "rate|5",
            "toShare|Pictavo|Spot it|https://pictavo.invalid",
            "downloadApp|market://details",
            "OnLoginOut",
            "subscribeState|vip",
            "customMethod|copyTextToClipboard|code-1",
            "customMethod|ExitGame|",
            "closeAd|1",
            "showAd|2|ba_001|3|4",
            R"(CloseConfigAd|{"mCpPlaceId":"ba_001","mType":2,"mPosX":0,"mPosY":0,"mValue":0,"mHeight":0,"mWidth":0,"mGameCount":0,"mRoundCount":0,"mStage":0})",
            "OnProcessAction|start|stage|7||1.5",
            "OnResourceAction|2|coin|10.25|hint|h1",
            R"(onEventUserProperty|user_level|{"k":"v"})",
            R"(onUserProperty|user_group|{"k":"v"})",
            R"(onEventCount|level_start|{"k":"v"})",
        }));
}

TEST_F(JniContractTest, AnswersComeBackAsTypedResults) {
    PlatformComponent& p = *m_Platform;
    EXPECT_TRUE(p.IsDebug());
    EXPECT_TRUE(p.IsDebugMode());
    EXPECT_TRUE(p.IsIphoneX());
    EXPECT_EQ(p.GetChannel(), "test-channel");
    EXPECT_TRUE(p.IsVisitor());
    EXPECT_TRUE(p.CheckAd(AdsType::AT_RewardVideo, "ready"));
    EXPECT_FALSE(p.CheckAd(AdsType::AT_RewardVideo, "other"));
    EXPECT_TRUE(p.CheckConfigAd(AdsType::AT_Interstitial, "ready"));
    // The emoji is a surrogate pair in Java, and JNI's modified UTF-8 writes it as two three-byte
    // sequences instead of the four bytes of plain UTF-8. Passing the bytes through unconverted
    // would spoil it in either direction.
    EXPECT_EQ(p.CustomMethodByString("Echo", "雪🎉"), "answer:雪🎉");  // outside the BMP too
    EXPECT_EQ(p.GetTestUrl(), "https://test.invalid/content/");
    EXPECT_EQ(p.GetAndroidVersion(), 34);
    EXPECT_EQ(p.GetVersionName(), "2.3.4");
    // The version code is asked again while it answers 0, then kept.
    EXPECT_EQ(p.GetVersionCode(), 0);
    EXPECT_EQ(p.GetVersionCode(), 7);
    EXPECT_EQ(p.GetVersionCode(), 7);
    const auto calls = Drain();
    // Three reads make two Java calls: the first gets 0 and is not kept, the second gets 7, and
    // the third is served from the kept value.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "getVersionCode"), 2);
    // IsDebug and IsDebugMode were both asked above, yet together they reach Java's IsDebug only
    // once.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "IsDebug"), 1);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "testUrl|"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "checkAd|4|ready"), calls.end());
}

TEST_F(JniContractTest, MessagesFromJavaThreadsArriveOnTheMainThread) {
    std::vector<CallBackStatus> results;
    m_Platform->ShowAdToConfig(AdsType::AT_RewardVideo, Constant::AD::sp_002,
                               [&](const QKAdData& d) { results.push_back(d.mStatus); });
    bool bought = false;
    m_Platform->ToPay(Constant::Player::RemoveAdId,
                      [&](const QKPayData& d) { bought = d.mProductId == "remove_ads"; });
    std::string openId;
    // The record can be null when a login brings none, so the callback tests the pointer before it
    // reads the id.
    m_Platform->Login([&](const NetLoginData* d) { openId = d ? d->openid : ""; }, 1);
    // Queued, not delivered, until the frame loop runs.
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(bought);
    // This one step has to deliver the ad result, the purchase and the login together. The
    // callbacks write to locals of this test without a lock, which relies on their running on this
    // thread.
    Step();
    EXPECT_EQ(results, (std::vector{CallBackStatus::CALL_SUCCESS}));
    EXPECT_TRUE(bought);
    // The purchase does more than call its callback: the remove-ads product also sets the player's
    // flag.
    EXPECT_TRUE(PlayerService::Instance().Data.IsAdBlocking);
    EXPECT_EQ(openId, "gp-42");
    const auto calls = Drain();
    ASSERT_FALSE(calls.empty());
    // Only the start of the JSON is compared, up to the placement and the type; the position and
    // game fields after it are left open.
    EXPECT_TRUE(calls[0].starts_with(R"(ShowConfigAd|{"mCpPlaceId":"sp_002","mType":4,)"))
        << calls[0];
    EXPECT_NE(std::find(calls.begin(), calls.end(), "toPay|1|3"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "onLogin|1"), calls.end());
}

TEST_F(JniContractTest, ExceptionReportCarriesTheParsedFrames) {
    // Each trace line is cut into class, method, file and line. The first becomes
    // "QK.Game.Board#OnTap#Board.cs#41": the parameter list is dropped and the path is reduced to
    // its file name.
    m_Platform->RecordCustomException("NullReferenceException", "board was null",
                                      "QK.Game.Board.OnTap (Vec2 p) (at Assets/Board.cs:41)\n"
                                      "QK.Game.Input.Update () (at Assets/Input.cs:7)\n");
    const auto calls = Drain();
    // The trace also goes out as a LogNormal action (its line breaks split it here).
    ASSERT_GE(calls.size(), 2u);
    EXPECT_TRUE(calls[0].starts_with("customMethod|LogNormal|QK.Game.Board.OnTap"));
    // The structured report is sent last, after the lines of the plain trace, so it is read from
    // the end and not from a fixed index.
    EXPECT_EQ(calls.back(),
              "logException|java.lang.Exception|NullReferenceException:board was null"
              "|QK.Game.Board#OnTap#Board.cs#41|QK.Game.Input#Update#Input.cs#7");
}

TEST_F(JniContractTest, JavaFailuresAreLoggedAndAnsweredWithDefaults) {
    engine::LogCapture log;
    // A Java exception stays pending until it is cleared, and most JNI calls are not allowed while
    // one is. The query after this line and HideLogo at the end work only if the bridge clears it.
    m_Platform->Rate(-1);  // the Java method throws
    // The interface is called directly here, and a query that fails on the Java side reads as an
    // empty string instead of throwing into the game.
    EXPECT_EQ(m_Platform->Bridge().CustomProjectMethodByString("noSuchQuery", ""), "");
    EXPECT_TRUE(log.Contains("IllegalArgumentException"));
    EXPECT_TRUE(log.Contains("noSuchQuery"));
    // The bridge still works afterwards.
    m_Platform->HideLogo();
    const auto calls = Drain();
    EXPECT_EQ(calls.back(), "hideLogo");
}

}  // namespace
}  // namespace game::testing

#endif
