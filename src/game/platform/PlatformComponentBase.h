#pragma once
// The framework layer's view of the platform: the one component through which game code
// reaches the native service — ads (interstitial, rewarded, banner), purchases, analytics,
// native actions with asynchronous answers, login, remote configuration, the network state
// and device queries. It keeps what must live on the game side: the callbacks waiting for
// a native result, the full-screen ad lock, the banner stack, the remote-config cache and
// the network re-check. Requests go to the native bridge (created on first use); answers
// arrive as named messages on the native message channel and are handled on the main
// thread when the frame loop updates the component. The game's PlatformComponent derives
// from it.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/TimerHandle.h"
#include "engine/TimerOwner.h"
#include "framework/FrameworkComponent.h"
#include "game/platform/AdParam.h"
#include "game/platform/AdParamStruct.h"
#include "game/platform/AdsType.h"
#include "game/platform/CallBackStatus.h"
#include "game/platform/EnumNetWorkState.h"
#include "game/platform/FBCData.h"
#include "game/platform/NetLoginData.h"
#include "game/platform/QKAdData.h"
#include "game/platform/QKPayData.h"
#include "game/platform/QKPayType.h"
#include "game/platform/QKShowBannerData.h"

namespace game {

class PlatformInterface;
class QKModelBase;

class PlatformComponentBase : public framework::FrameworkComponent {
public:
    // The name native messages are addressed to.
    static constexpr const char* ReceiverName = "QKPlatform";
    static constexpr const char* DefaultClassName = "com.qk.service.JniService";
    static constexpr int kMaxPooledDictionaries = 20;
    static constexpr int kMaxNetCheckFailures = 10;
    static constexpr double kNetRecheckSeconds = 60.0;

    // Parameters of an event or action; written as a JSON object in insertion order.
    using ParamDictionary = nlohmann::ordered_map<std::string, std::string>;
    using AdCallBack = std::function<void(const QKAdData&)>;
    using PayCallBack = std::function<void(const QKPayData&)>;
    using LoginCallBack = std::function<void(const NetLoginData*)>;
    using ModelCallBack = std::function<void(const QKModelBase*)>;
    using CustomCallBack = std::function<void(const std::string&)>;
    // The reachability test of the network-check service: start it with the function that
    // receives its answer, stop it.
    using NetCheckStart = std::function<void(std::function<void(bool)>)>;
    using NetCheckStop = std::function<void()>;

    PlatformComponentBase();
    ~PlatformComponentBase() override;

    const char* Name() const override { return "Platform"; }
    // Delivers the native messages that arrived since the last frame.
    void Update(const engine::FrameTime& frame) override;
    // A framework restart: waiting callbacks, the banner stack and the ad lock are dropped;
    // the bridge stays.
    void Shutdown() override;

    // --- the bridge ----------------------------------------------------------------------
    void InitPlatform();
    PlatformInterface& Bridge();
    bool HasBridge() const { return mPlatform != nullptr; }
    // Uses `bridge` from now on (a platform with its own bridge, tests).
    void SetBridge(std::unique_ptr<PlatformInterface> bridge);
    // Hands a native message to its handler (the channel calls this; tests may too).
    // Unknown methods and handler failures are logged and change nothing.
    virtual void HandleNativeMessage(const std::string& method, const std::string& text);

    // --- debug and crash reports -----------------------------------------------------------
    // Whether the native side reports a debug build (cached; never calls the bridge).
    virtual bool IsDebugMode() const { return m_IsDebugMode; }
    void SetDebugMode(bool debug) { m_IsDebugMode = debug; }
    // The first call asks the bridge and caches the answer.
    virtual bool IsDebug();
    // Logs the exception locally, sends the trace as a LogNormal action and hands the
    // report to the bridge. A report raised while one is being made is dropped, so the
    // local error line cannot loop back through a crash-forwarding log sink.
    virtual void RecordCustomException(const std::string& name, const std::string& message,
                                       const std::string& stackTrace);
    // Hands an error line that is already in the log to the bridge as a crash record,
    // without logging it a second time (the log's crash-forwarding sink uses this).
    void ForwardLoggedError(const std::string& name, const std::string& message,
                            const std::string& stackTrace);
    // Whether the device has a top notch (asked by forms in portrait).
    virtual bool IsNotchScreen() const { return m_IsNotch; }

    // --- ads -------------------------------------------------------------------------------
    virtual bool CheckAd(AdsType type, const std::string& placeId);
    virtual void ShowAd(AdsType type, const std::string& placeId, AdCallBack callBack, int px,
                        int py);
    virtual void CloseAd(AdsType type);
    virtual void AdStatusListen(const std::string& dataStr);
    virtual void OnVideoAdReward(const std::string& dataStr);
    virtual bool CheckConfigAd(AdsType type, const std::string& placeId);
    virtual bool CheckConfigAd(const AdParamStruct& adParamStruct);
    virtual bool CheckConfigAd(AdParam::Handle adParam);
    virtual void ShowConfigAd(AdsType type, const std::string& placeId, AdCallBack callBack, int px,
                              int py, int w, int h);
    virtual void ShowConfigAd(const AdParamStruct& adParamStruct, AdCallBack callBack);
    virtual void ShowConfigAd(AdParam::Handle adParam, AdCallBack callBack);
    virtual void CloseConfigAd(AdsType type, const std::string& placeId);
    bool IsShowingAd() const { return mIsShowingAd; }
    // Frees the full-screen lock (the ad result arrived).
    void ReleaseAdLock() { mIsShowingAd = false; }

    // --- banner stack ----------------------------------------------------------------------
    void SetChangeBannerCpPlaceId(const std::string& bannerId, const std::string& nativeId);
    std::string GetBannerCpPlaceId(AdsType adType) const;
    void ShowBottomBanner(int uiFormId, AdsType adType, const std::string& sceneId, int gameCount,
                          int roundCount, int stage);
    void NotShowBanner(int uiFormId);
    void CloseBottomBanner(int uiFormId);
    const std::vector<QKShowBannerData::Handle>& ShowBannerFormList() const {
        return m_ShowBannerFormList;
    }

    // --- purchases -------------------------------------------------------------------------
    virtual void ToPay(int pId, PayCallBack callBack);
    virtual void ToPay(int pId, QKPayType payType, PayCallBack callBack);
    virtual void PaymentDataList(const std::string& dataStr);
    virtual void PaymentReturnData(const std::string& dataStr);
    virtual void RecheckReturnData(const std::string& dataStr);
    virtual void RefreshSubscribeData(const std::string& data) { (void)data; }

    // --- analytics and logs ----------------------------------------------------------------
    // Parameter dictionaries: take one from the pool, give it back after use.
    std::unique_ptr<ParamDictionary> ParamDic();
    void RecycleDic(std::unique_ptr<ParamDictionary> dic);
    std::size_t PooledDictionaryCount() const { return mParamList.size(); }
    // A named event; no or empty parameters are sent as empty text. `param` gains
    // "ShuShu" = "true" when `isShuShu`. The caller recycles the dictionary.
    void SendEvent(const std::string& eventName, ParamDictionary* param, bool isShuShu = false);
    void SendEvent(const std::string& eventName, const std::string& jsonParam);
    void OnEventUserProperty(const std::string& eventName, ParamDictionary* param);
    void OnUserProperty(const std::string& eventName, ParamDictionary* param);
    virtual void ShuShuEvent(const std::string& eventName, const std::string& paramJson);
    virtual void ShuShuPublicEvent(const std::string& paramJson);
    virtual void ShuShuActionPublicEvent(const std::string& paramJson);
    virtual void ShuShuUserProperties(const std::string& paramJson);
    virtual void SendGameWinNum(int num);
    virtual void OnProcessAction(const std::string& status, const std::string& p1,
                                 const std::string& p2, const std::string& p3, float score);
    virtual void OnResourceAction(int resourceType, const std::string& currency, float amount,
                                  const std::string& itemType, const std::string& itemId);
    void LogNormal(const std::string& param);
    void LogPerfStart(const std::string& param);
    void LogPerfStop(const std::string& param);

    // --- device and application ------------------------------------------------------------
    virtual void ChangingClassName() {}
    virtual void InitSdk(int type);
    virtual void Vibrate(int time);
    virtual void EnterForeground();
    void HideLogo();
    bool IsIphoneX();
    void CheckVersion();
    std::string GetChannel();
    bool IsIpad();
    int GetVersionCode();
    void ExitGame();
    void Rate(int star);
    void CopyToClipboard(const std::string& input);
    void DownloadApp(const std::string& url);
    void ToShare(const std::string& title, const std::string& content, const std::string& url);
    std::string GetIDFVAndUA();
    virtual void OpenPrivateService(const std::string& typeStr);
    // The device model text (the tablet test reads it); replaceable for tests.
    static void SetDeviceModelSource(std::function<std::string()> source) {
        s_DeviceModel = std::move(source);
    }
    static std::string DeviceModel();
    // Tablet test on a model text: starts with "ipa" (any case, blanks trimmed) and not "iph".
    static bool IsIpadModel(const std::string& model);

    // --- native actions --------------------------------------------------------------------
    void CustomMethod(const std::string& eventName, const std::string& paramJoson);
    void CustomMethod(const std::string& eventName, std::unique_ptr<ParamDictionary> param);
    std::string CustomMethodByString(const std::string& eventName, const std::string& paramJoson);
    std::string CustomMethodByString(const std::string& eventName,
                                     std::unique_ptr<ParamDictionary> param);
    // Sends `eventName` with `params` plus "callBackName" = the callback's name (generated
    // from the action name when `callBackName` is empty) and waits for the answer; returns
    // the name.
    std::string CustomMethodByCallBack(const std::string& eventName, ParamDictionary params,
                                       const std::string& callBackName, CustomCallBack callBack);
    // A callback name no other call can share: action, game-clock ticks and a counter.
    std::string MakeCallBackName(const std::string& actionName);
    void AddCustomCallBack(const std::string& registerName, CustomCallBack callBack);
    bool HasCustomCallBack(const std::string& name) const {
        return mCustomCallBacks.count(name) != 0;
    }
    void DoCustomCallBack(const std::string& data);
    void PlatformCallBack(const std::string& param) { DoCustomCallBack(param); }

    void GotoReview(int star);
    void PrivacyPolicy();
    std::string GetPrivacyPolicyUrl();
    void OpenSubscribeUrl();
    std::string GetSubscribeUrl();
    void CMPPolicyRequest();
    void CMPPolicyReset();
    std::string CMPPolicyStatus();
    void CMPPolicy(const std::string& param);
    void SetAdBlockingStatus(bool isAdBlocking);
    void ShowSplashStatus(bool isShow);
    std::string GetDeviceLevel();
    bool JoinQQGroup(const std::string& key);
    void LocalNotification(const std::string& title, const std::string& content, std::int64_t time,
                           const std::string& btnTitle);
    virtual void ShowSavedGamesUI();

    // Leaderboards and saved games.
    virtual void SubmitScore(int type, std::int64_t score, const std::string& leaderBoardId);
    virtual void LeaderboardsData(int type);
    virtual void LocalUserAuthenticate(std::function<void(bool)> callback) { (void)callback; }
    virtual void GetMyScore(const std::string& leaderboardID, CustomCallBack callback) {
        (void)leaderboardID;
        (void)callback;
    }
    virtual void LoadTopScores(int type, const std::string& timeSpan, const std::string& collection,
                               int maxResults, bool forceReload, CustomCallBack callback);
    virtual void SubmitScoreByCallBack(int type, std::int64_t score, CustomCallBack callback);
    virtual void LoadCurrentPlayerScore(int type, const std::string& timeSpan,
                                        const std::string& collection, CustomCallBack callback);
    virtual void LoadPlayerCenteredScores(int type, const std::string& timeSpan,
                                          const std::string& collection, int maxResults,
                                          bool forceReload, CustomCallBack callback);
    virtual void GetLeaderboardPlayIcon(const std::string& playerId, CustomCallBack callback);
    virtual void WriteSnapshot(const std::string& saveData, CustomCallBack callback);
    virtual void ResolvedSnapshot(bool isSaveConflict, CustomCallBack callback);
    virtual void LoadSnapshot(const std::string& saveName);
    virtual void LoadSnapshotByPlayerId() { LoadSnapshot(""); }
    virtual void OnGetSnapshot(const std::string& json);
    virtual void OnGetMultipleSnapshots(const std::string& json);

    // --- login -----------------------------------------------------------------------------
    void Login(LoginCallBack action, int type);
    bool IsVisitor();
    void OnLoginOut();
    virtual void LoginData(const std::string& data);
    bool IsGPLogin = false;

    // --- remote configuration --------------------------------------------------------------
    virtual void FireBaseRemoteConfigData(const std::string& dataStr);
    int GetConfigInt(const std::string& key);
    std::int64_t GetConfigLong(const std::string& key);
    int GetConfigOldLong(const std::string& key);
    double GetConfigDouble(const std::string& key);
    bool GetConfigBool(const std::string& key);
    std::string GetConfigStr(const std::string& key);
    std::string GetConfigJson(const std::string& key);
    // The entry, or null.
    FBCData* GetFBCData(const std::string& key);

    // --- network state ---------------------------------------------------------------------
    EnumNetWorkState GetNetWorkState() const;
    bool GetNetWorkIsOpen() const;
    EnumNetWorkState StoredNetWorkState() const { return m_NetWorkState; }
    int AloneNotNetCheckCount() const { return mAloneNotNetCheckCount; }
    void UpdateNetWork();
    virtual void RecoveryCheckNetWork();
    // Wires the network-check service (its reachability test).
    void SetNetworkCheck(NetCheckStart start, NetCheckStop stop);
    // The device's reachability; replaceable for tests.
    static void SetReachabilitySource(std::function<EnumNetWorkState()> source) {
        s_Reachability = std::move(source);
    }

    // --- background simulation -------------------------------------------------------------
    virtual void SimulateBackgroundAction(const std::string& dataStr);
    bool InSimulatedBackground() const { return m_SimulatedBackground; }

    // The native SDK was initialised in this process (tests reset it).
    static bool IsSdkInitialised() { return isInit; }
    static void ResetSdkInitialised() { isInit = false; }

protected:
    using Handler = void (PlatformComponentBase::*)(const std::string&);

    // The current time in milliseconds since the epoch (the game clock).
    static std::int64_t NowMillis();
    void RegisterCallBack(const std::string& key, ModelCallBack callBack);
    // Removes and returns the callback under `key` (empty when none).
    ModelCallBack TakeCallBack(const std::string& key);
    bool HasCallBack(const std::string& key) const { return mCallBacks.count(key) != 0; }
    static bool IsLockable(AdsType type);
    // Takes the full-screen ad lock (clearing a stale one, logged with
    // `forcedUnlockFormat`) and keeps the callback; false, with the callback told of the
    // failure, while another ad holds it.
    bool TakeAdLock(AdsType type, const std::string& placeId, AdCallBack callBack,
                    const char* forcedUnlockFormat);
    // A pooled request with the kind and placement set.
    static AdParam::Handle MakeParam(AdsType type, const std::string& placeId);
    static AdParam::Handle MakeParam(const AdParamStruct& s);
    void RunOnTimer(double seconds, engine::TimerHandle& handle, std::function<void()> fn);
    // A placement request passed the ad lock and is about to go to the bridge.
    virtual void OnAdForwarded(const AdParam& adParam) { (void)adParam; }

    std::string mClassName = DefaultClassName;
    std::unique_ptr<PlatformInterface> mPlatform;
    bool mIsShowingAd = false;
    std::int64_t mShowAdTime = 0;
    float mUnlockShowTime = 30.0f;
    bool mIsDebug = false;
    int mDebugStatus = 0;
    bool m_IsDebugMode = false;
    bool m_IsNotch = false;

    bool DoShowNativeBanner = false;
    bool DoShowBanner = false;
    bool BannerIsShowed = false;
    bool NativeBannerIsShowed = false;
    std::string BannerPlaceId;
    std::string NativeBannerPlaceId;

private:
    void ShowBannerKind(AdsType kind, const QKShowBannerData& entry);
    void CloseBannerKind(AdsType kind);
    bool CheckBanner(AdsType kind, const QKShowBannerData& entry);
    void StartNetCheck();
    // Cancels a running reachability test; its answer never arrives.
    void StopNetCheck();
    void OnNetCheckAnswer(bool ok);
    void SendAsync(const std::string& actionName, ParamDictionary params, CustomCallBack callback,
                   const std::string& nameAction = {});
    static std::string ToJson(const ParamDictionary& dic);

    std::map<std::string, ModelCallBack> mCallBacks;
    std::map<std::string, CustomCallBack> mCustomCallBacks;
    std::vector<QKShowBannerData::Handle> m_ShowBannerFormList;
    std::vector<std::unique_ptr<ParamDictionary>> mParamList;
    std::optional<std::map<std::string, FBCData>> mConfigData;
    std::uint64_t m_CallBackCounter = 0;

    EnumNetWorkState m_NetWorkState = EnumNetWorkState::None;
    bool m_NetStateKnown = false;
    int mAloneNotNetCheckCount = 0;
    bool m_NetCheckRunning = false;
    NetCheckStart m_NetCheckStart;
    NetCheckStop m_NetCheckStop;
    engine::TimerHandle m_NetRecheckTimer;

    bool m_SimulatedBackground = false;
    float _MusicVolume = 1.0f;
    float _SoundVolume = 1.0f;
    float m_GameSpeedBeforeBackground = 1.0f;

    bool m_InExceptionReport = false;
    engine::TimerOwner m_TimerOwner;

    static inline bool isInit = false;
    static inline std::function<std::string()> s_DeviceModel;
    static inline std::function<EnumNetWorkState()> s_Reachability;
};

}  // namespace game
