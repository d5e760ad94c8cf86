#pragma once
// The game's platform component: the advertising rules of Pictavo on top of the framework
// layer's component — interstitials only from the fourth game on, removed ads suppressing
// banners and interstitials (never rewarded videos), the waiting overlay while an
// interstitial loads, the message after a rewarded video that did not complete — and the
// purchase handling (the remove-ads product, its restore, the owned-products cache), the
// vibration switch, the project queries and the test switches the native side can set.

#include <map>
#include <string>

#include "engine/TimerHandle.h"
#include "game/platform/PlatformComponentBase.h"

namespace game {

class PlatformComponent : public PlatformComponentBase {
public:
    // Interstitials start with this game of the player's record.
    static constexpr int kFirstInterstitialGame = 4;
    // The longest the interstitial waiting overlay stays up without an answer.
    static constexpr double kInterstitialWaitSeconds = 30.0;

    PlatformComponent() = default;
    ~PlatformComponent() override;

    // Fills the platform slots of the stage and player services (GameServiceLinks).
    void InstallLinks();

    // The game's one entry for an ad by placement (positions are not used).
    void ShowAdToConfig(AdsType type, const std::string& placeId, AdCallBack callBack, int px = 0,
                        int py = 0);
    using PlatformComponentBase::CheckConfigAd;
    void InitBanner();
    void CloseBanner();
    void CloseAd(AdsType type) override;

    using PlatformComponentBase::ShowConfigAd;
    void ShowConfigAd(AdParam::Handle adParam, AdCallBack callBack) override;
    void AdStatusListen(const std::string& dataStr) override;
    void OnVideoAdReward(const std::string& dataStr) override;

    using PlatformComponentBase::ToPay;
    void ToPay(int pId, PayCallBack callBack) override;
    void PaymentDataList(const std::string& dataStr) override;
    void PaymentReturnData(const std::string& data) override;
    void RecheckReturnData(const std::string& data) override;
    void Vibrate(int time) override;
    void SubmitScore(int, std::int64_t, const std::string&) override {}
    void LeaderboardsData(int) override {}
    void GetMyScore(const std::string&, CustomCallBack) override {}
    void LocalUserAuthenticate(std::function<void(bool)>) override {}

    void SubscribeState(const std::string& sku);
    // True with a Wi-Fi/LAN or carrier network; otherwise opens the network-error form.
    bool HasNetwork();

    void HandleNativeMessage(const std::string& method, const std::string& text) override;
    void GetTestConfig(const std::string& json);
    void IsDOTestURL(const std::string& text) { IsGotoTestUrl = text == "1"; }
    void IsOpenGM(const std::string& text) { IsOpenGm = text == "1"; }

    std::string GetTestUrl();
    int GetAndroidVersion();
    std::string GetVersionName();
    void GotoUpdate() {}

    bool IsGM() const { return m_IsGM; }
    bool IsSkipAd() const { return m_IsSkipAd; }
    // Whether the player removed ads (the player record's flag).
    static bool IsAdBlocking();
    // The player's game count (the player record's).
    static int GameCount();

    bool IsNativeBanner = false;
    std::string TestPlaceId;
    std::map<int, QKPayData> mPurchaseDict;
    bool IsGotoTestUrl = false;
    bool IsOpenGm = false;
    int AndroidSdkVersion = 33;
    std::string VerName = "1.6.1";

protected:
    void OnAdForwarded(const AdParam& adParam) override;

private:
    void ShowInterstitialWait();
    void HideInterstitialWait();
    void RecordPurchase(const QKPayData& data);

    bool m_IsGM = false;
    bool m_IsSkipAd = false;
    bool m_WaitingInterstitial = false;
    engine::TimerHandle m_WaitTimer;
};

}  // namespace game
