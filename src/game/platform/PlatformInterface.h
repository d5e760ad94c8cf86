#pragma once
// The native bridge: one virtual operation per capability of the host platform's native
// service. This class itself is the desktop simulator, so the game runs complete without
// the native service. A desktop has no ad network: by default (`DesktopAds::None`) it shows
// no banner and no interstitial, and a rewarded action grants its reward when the player
// collects it from a short card of the game's own (RewardCard). With `DesktopAds::Simulate`
// banners and full-screen ads are simulated views inside the game's UI (a strip at the
// bottom; a full-screen panel with a close button; a rewarded video with a countdown that
// grants its reward only when it runs out), for developing the ad paths. Readiness comes
// after short delays, purchases and logins succeed at once, and analytics calls are written to the
// local analytics log. Every answer goes back to the platform component through the
// named-receiver channel, as the native service's answers do. JniComponent overrides the
// operations for Android.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/NodeRef.h"
#include "engine/TimerHandle.h"
#include "game/platform/AdsType.h"
#include "game/platform/CallBackStatus.h"
#include "game/platform/DesktopAds.h"
#include "game/platform/QKAdData.h"

namespace engine {
class Node;
}

namespace game {

class AdParam;

class PlatformInterface {
public:
    // Seconds a simulated rewarded video runs before it grants its reward.
    static constexpr float kRewardSeconds = 5.0f;

    // `receiver`: the name the platform component receives native messages under.
    explicit PlatformInterface(std::string receiver);
    virtual ~PlatformInterface();
    PlatformInterface(const PlatformInterface&) = delete;
    PlatformInterface& operator=(const PlatformInterface&) = delete;

    // True for the Android bridge (tests and logs ask which bridge runs).
    virtual bool IsNative() const { return false; }
    // Whether banners, interstitials and paid ad removal exist: on Android, and on a desktop
    // that simulates ads.
    bool HasAdNetwork() const { return IsNative() || m_Ads == DesktopAds::Simulate; }

    virtual bool IsDebug();
    virtual void InitSdk(int type);
    virtual void HideLogo() {}
    virtual void Vibrate(int time) { (void)time; }
    virtual void CheckVersion() {}
    virtual bool IsIphoneX() { return false; }
    virtual std::string GetChannel();
    virtual void Login(int type);
    virtual bool IsVisitor() { return false; }
    virtual bool CheckAd(AdsType type, const std::string& placeId);
    virtual void ShowAd(AdsType type, const std::string& placeId, int px, int py);
    virtual void CloseAd(AdsType type);
    virtual bool CheckConfigAd(const AdParam& adParam);
    virtual void ShowConfigAd(const AdParam& adParam);
    virtual void CloseConfigAd(const AdParam& adParam);
    virtual void ToPay(int payId, int payType);
    virtual void ToShare(const std::string& title, const std::string& content,
                         const std::string& url);
    virtual void OnEventCount(const std::string& eventName, const std::string& paramJson);
    virtual void OnEventUserProperty(const std::string& eventName, const std::string& param);
    virtual void OnUserProperty(const std::string& eventName, const std::string& param);
    virtual void Rate(int star) { (void)star; }
    virtual void CopyToClipboard(const std::string& input) { (void)input; }
    virtual void OpenPrivateService(const std::string& typeStr) { (void)typeStr; }
    virtual void DownloadApp(const std::string& url) { (void)url; }
    // Hands a PNG file to the device's photo gallery as `fileName` in `album`. The desktop
    // moves it into the album folder of the user's pictures folder.
    virtual void SaveImageToGallery(const std::string& pngPath, const std::string& album,
                                    const std::string& fileName);
    virtual int GetVersionCode() { return 0; }
    virtual void ExitGame() {}
    virtual void OnLoginOut() {}
    virtual std::string GetIDFVAndUA() { return {}; }
    virtual void CustomMethod(const std::string& eventName, const std::string& param);
    virtual std::string CustomMethodByString(const std::string& eventName,
                                             const std::string& param);
    virtual std::string CustomProjectMethodByString(const std::string& eventName,
                                                    const std::string& param);
    virtual void CheckSubscribse(const std::string& skv);
    virtual void RecordCustomException(const std::string& name, const std::string& reason,
                                       const std::string& stackTraceString);
    virtual void OnProcessAction(const std::string& status, const std::string& p1,
                                 const std::string& p2, const std::string& p3, float score);
    virtual void OnResourceAction(int resourceType, const std::string& currency, float amount,
                                  const std::string& itemType, const std::string& itemId);
    virtual void ShuShuEvent(const std::string&, const std::string&) {}
    virtual void ShuShuPublicEvent(const std::string&) {}
    virtual void ShuShuActionPublicEvent(const std::string&) {}
    virtual void ShuShuUserProperties(const std::string&) {}
    virtual void SendGameWinNum(int) {}

    // --- the simulator -----------------------------------------------------------------
    void ShowAdByUI(QKAdData data);
    void CloseAdByUI(const QKAdData& data);
    bool CheckAdByEdit(AdsType type, const std::string& placeId = {}) const;
    void CloseAdAdByEdit(AdsType type);

    // The simulated views (null until InitSdk made them, or when views are off).
    engine::Node* BottomBannerNode() const { return mBottomBannerNode.Get(); }
    engine::Node* TopBannerNode() const { return mTopBannerNode.Get(); }
    engine::Node* VideoNode() const { return mVideoNode.Get(); }
    bool CanShowVideoView = true;
    bool CanShowBannerView = true;
    // The seconds left on the simulated rewarded video on screen (0 when none runs).
    float RewardSecondsLeft() const { return m_RewardLeft; }
    // The desktop's reward card (null until InitSdk made it, or when ads are simulated).
    engine::Node* RewardCardNode() const { return m_RewardCard.Get(); }

protected:
    // Posts a message to the platform component (the simulator's answers).
    void Send(const std::string& method, const std::string& text);
    const std::string& Receiver() const { return m_Receiver; }

    int mVersionCode = 0;
    std::string mChannelName;
    std::string mDeviceId;

private:
    // Runs `fn` after `seconds` on the real clock (at once when no app runs).
    engine::TimerHandle After(float seconds, std::function<void()> fn);
    void LoadViews();
    void ShowByKind(AdsType type, const std::string& placeId);
    void ShowVideoView(QKAdData data);
    void ShowRewardCard(QKAdData data);
    void FinishVideo(CallBackStatus status);
    void TickReward();
    void ShowBannerView(engine::Node* view, AdsType type);
    static bool IsBanner(AdsType type);

    std::string m_Receiver;
    DesktopAds m_Ads;
    engine::NodeRef m_Layer;
    engine::NodeRef m_RewardCard;
    engine::NodeRef mBottomBannerNode;
    engine::NodeRef mTopBannerNode;
    engine::NodeRef mVideoNode;
    bool mBottomBannerIsReady = false;
    bool mTopBannerIsReady = false;
    bool mBottomNativeBannerIsReady = false;
    std::map<AdsType, engine::TimerHandle> mDoAdShowTimers;
    float mBannerDelay = 0.01f;
    float mBannerDelayInit = 0.01f;

    // The full-screen ad on screen, with its countdown when it is a rewarded video.
    bool m_VideoShowing = false;
    QKAdData m_VideoData;
    float m_RewardLeft = 0.0f;
    engine::TimerHandle m_RewardTimer;
    engine::TimerHandle m_ReadyTimer;
};

}  // namespace game
