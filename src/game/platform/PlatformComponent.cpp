/*
 * Applies the game's own rules to ads, purchases, vibration and network queries before the
 * inherited component passes them to the native bridge. An ad request enters by placement, is
 * checked against the game count, the removed-ads flag and the skip switch, and then goes to the
 * inherited code, which takes the ad lock. Answers return as native messages that run the waiting
 * callback and take down the interstitial overlay. That overlay is tracked by one flag and one
 * timer, which must change together. Purchase answers fill a cache by pay id and can set the
 * removed-ads flag in the player record.
 */
#include "game/platform/PlatformComponent.h"

#include <charconv>
#include "engine/Log.h"

#include "framework/DownloadUri.h"
#include "framework/FrameworkCore.h"
#include "framework/LocalizationComponent.h"
#include "framework/ResourceComponent.h"
#include "framework/SettingComponent.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/app/QKDebug.h"
#include "game/app/QKNotification.h"
#include "game/app/QKString.h"
#include "game/data/QKConfigComponent.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/platform/NativeJson.h"
#include "game/platform/PlatformInterface.h"
#include "game/platform/QKPayList.h"
#include "game/player/PlayerService.h"
#include "game/resources/CheckNetService.h"
#include "game/resources/LoadingWaitForm.h"
#include "game/ui/UIFormId.h"

namespace game {
namespace {

// The address the version check uses in debug mode when the native side names none.
constexpr const char* kTestContentSetting = "TestContentUrl";

// Forms are opened through the GameServiceLinks slot; userData stays empty for a form that needs
// no argument.
void OpenForm(UIFormId id, std::any userData = {}) {
    GameServiceLinks::Call(GameServiceLinks::Current().OpenUIForm, "OpenUIForm", id,
                           std::move(userData));
}

// Falls back to the key itself when there is no core or no localization component, so the caller
// still has some text to show.
std::string Localized(const std::string& key) {
    if (!GameEntryBase::HasCore()) return key;
    auto* localization = GameEntryBase::Core().GetComponent<framework::LocalizationComponent>();
    return localization ? localization->GetString(key) : key;
}

bool IsBannerOrInterstitial(AdsType type) {
    return type == AdsType::AT_Banner_Top || type == AdsType::AT_Banner_Bottom ||
           type == AdsType::AT_Interstitial;
}

}  // namespace

// The timer's function captures this component, so it must not fire after destruction.
PlatformComponent::~PlatformComponent() {
    m_WaitTimer.Cancel();
}

// The closures stored here capture this, so they may only be called while the component is alive.
void PlatformComponent::InstallLinks() {
    GameServiceLinks& links = GameServiceLinks::Current();
    links.ShowAdToConfig = [this](AdsType type, const std::string& placeId,
                                  std::function<void(CallBackStatus)> callBack) {
        AdCallBack adCallBack;
        // Only the status is passed on. An empty callback is left unwrapped, so that later tests
        // for a callback still see it as empty instead of calling through to nothing.
        if (callBack) adCallBack = [callBack](const QKAdData& data) { callBack(data.mStatus); };
        ShowAdToConfig(type, placeId, std::move(adCallBack));
    };
    links.CheckConfigAd = [this](AdsType type, const std::string& placeId) {
        return CheckConfigAd(type, placeId);
    };
    links.HasNetwork = [this] { return HasNetwork(); };
    links.Vibrate = [this](int time) { Vibrate(time); };
    // Tells the native side first and then closes the banner that may already be on screen. The
    // flag in the player record is not changed here.
    links.SetAdBlocking = [this] {
        SetAdBlockingStatus(true);
        CloseBanner();
    };
    // The repeated network check asks the reachability probe.
    SetNetworkCheck(
        [](std::function<void(bool)> done) {
            CheckNetService::Instance().StartDoCheckNet(std::move(done));
        },
        [] { CheckNetService::Instance().StopCheckNet(); });
}

bool PlatformComponent::IsAdBlocking() {
    return PlayerService::Instance().Data.IsAdBlocking;
}

int PlatformComponent::GameCount() {
    return PlayerService::Instance().Data.GameCount;
}

// --- ads
// ---------------------------------------------------------------------------------------------

void PlatformComponent::ShowAdToConfig(AdsType type, const std::string& placeId,
                                       AdCallBack callBack, int px, int py) {
    (void)px;
    (void)py;
    // The first three games never see an interstitial; the request is dropped quietly.
    if (type == AdsType::AT_Interstitial && GameCount() < kFirstInterstitialGame) return;
    // This overload builds an AdParam and calls the virtual handle version, so the request comes
    // back to the override below and its suppression rules. With a count of 3 an interstitial has
    // already been dropped above; with 4 it gets here.
    ShowConfigAd(type, placeId, std::move(callBack), 0, 0, 0, 0);
}

// Takes the same route as other placements, so a player who removed ads gets no banner from this
// call either.
void PlatformComponent::InitBanner() {
    ShowConfigAd(AdsType::AT_Banner_Bottom, Constant::AD::ba_001, nullptr, 0, 0, 0, 0);
}

void PlatformComponent::CloseBanner() {
    CloseConfigAd(AdsType::AT_Banner_Bottom, Constant::AD::ba_001);
}

void PlatformComponent::CloseAd(AdsType type) {
    Bridge().CloseAd(type);
}

void PlatformComponent::ShowConfigAd(AdParam::Handle adParam, AdCallBack callBack) {
    if (!adParam) return;
    const auto type = static_cast<AdsType>(adParam->mType);
    QKDebug::LogD("show type {0} ad, placeId {1}", std::to_string(adParam->mType),
                  adParam->mCpPlaceId);
    // Removed ads, and a desktop without an ad network, show no banner and no interstitial.
    const bool noAds = IsAdBlocking() || (HasBridge() && !Bridge().HasAdNetwork());
    // Rewarded videos are not in the tested group, so they go on to the native side even when
    // noAds is true.
    const bool suppressed = noAds && IsBannerOrInterstitial(type);
    // No native answer will follow a suppressed request, so an overlay still waiting is taken down
    // here.
    if (suppressed) HideInterstitialWait();
    // The caller is told CALL_SUCCESS at once so that its flow continues as after a shown ad; with
    // m_IsSkipAd this covers rewarded videos too. The inherited method is not reached, so no lock
    // is taken and no callback is stored.
    if (m_IsSkipAd || suppressed) {
        if (callBack) callBack(QKAdData(type, adParam->mCpPlaceId, CallBackStatus::CALL_SUCCESS));
        return;
    }
    PlatformComponentBase::ShowConfigAd(std::move(adParam), std::move(callBack));
}

void PlatformComponent::OnAdForwarded(const AdParam& adParam) {
    // The overlay goes up only for a request that really reaches the native side: one the
    // ad lock refused would otherwise leave it up with nothing to take it down.
    if (static_cast<AdsType>(adParam.mType) == AdsType::AT_Interstitial) ShowInterstitialWait();
}

void PlatformComponent::ShowInterstitialWait() {
    m_WaitingInterstitial = true;
    LoadingWaitForm::Show(true);
    // RunOnTimer cancels the timer already in this handle, so a second request starts the 30
    // seconds anew instead of being cut short by the first.
    RunOnTimer(kInterstitialWaitSeconds, m_WaitTimer, [this] {
        engine::Log::Warning(
            "The interstitial did not answer in time; the waiting overlay is hidden");
        HideInterstitialWait();
    });
}

void PlatformComponent::HideInterstitialWait() {
    m_WaitTimer.Cancel();
    // The wait form is reached through a static call, so the flag keeps this class from hiding one
    // it did not raise. It also makes repeated calls harmless.
    if (!m_WaitingInterstitial) return;
    m_WaitingInterstitial = false;
    LoadingWaitForm::Show(false);
}

// Replaces the inherited handler without calling it, so the inherited shown-banner flags are not
// updated from here. Text that does not parse is ignored.
void PlatformComponent::AdStatusListen(const std::string& dataStr) {
    const auto data = QKAdData::FromJson(dataStr);
    if (!data) return;
    QKDebug::LogD("AdStatusListen {0},{1},{2}", ToString(data->mType), data->mPlaceId,
                  ToString(data->mStatus));
    const bool banner = data->mType == AdsType::AT_Banner_Bottom;
    if (banner && (data->mStatus == CallBackStatus::CALL_AD_LOADED ||
                   data->mStatus == CallBackStatus::CALL_AD_SHOW)) {
        // The same notification goes out under two event ids, so listeners on either one learn
        // that the banner is there.
        QKNotification::Push(this, Constant::Notification::EventId_Home,
                             Constant::Notification::Home_ShowBanner);
        QKNotification::Push(this, Constant::Notification::EventId_Common,
                             Constant::Notification::Home_ShowBanner);
        if (data->mStatus == CallBackStatus::CALL_AD_LOADED) return;
    }
    // These four statuses end the wait for an interstitial. Others, such as CALL_AD_LOADED, leave
    // the overlay and its timer running.
    switch (data->mStatus) {
        case CallBackStatus::CALL_SUCCESS:
        case CallBackStatus::CALL_FALIED:
        case CallBackStatus::CALL_CANCEL:
        case CallBackStatus::CALL_AD_SHOW:
            if (data->mType == AdsType::AT_Interstitial) HideInterstitialWait();
            break;
        default:
            break;
    }
}

void PlatformComponent::OnVideoAdReward(const std::string& dataStr) {
    const auto data = QKAdData::FromJson(dataStr);
    if (!data) return;
    // Show and click are interim reports: the ad is still open, so the lock and the callback are
    // kept until a closing status arrives.
    if (data->mStatus != CallBackStatus::CALL_AD_SHOW &&
        data->mStatus != CallBackStatus::CALL_AD_CLICK) {
        ReleaseAdLock();
        // The key must match the one built by AdKey in the base source, or the callback is never
        // found. Taking it out of the map first lets the callback request the same placement
        // again.
        if (ModelCallBack callBack = TakeCallBack("AD_" + data->mPlaceId)) {
            callBack(&*data);
            // The message appears only if someone was waiting for the video, and only after that
            // callback has run.
            if (data->mType == AdsType::AT_RewardVideo &&
                data->mStatus != CallBackStatus::CALL_SUCCESS) {
                OpenForm(UIFormId::MsgDialog, Localized(Constant::AD::AD_Loading));
            }
        }
    }
    // Runs for interim statuses as well, so the overlay does not stay over an interstitial that is
    // already showing.
    if (data->mType == AdsType::AT_Interstitial) HideInterstitialWait();
}

// --- purchases -----------------------------------------------------------------------------------

void PlatformComponent::ToPay(int pId, PayCallBack callBack) {
    // The short form marks the purchase NotConsumable here, where the inherited short form passes
    // None.
    PlatformComponentBase::ToPay(pId, QKPayType::NotConsumable, std::move(callBack));
}

// The newest answer for a pay id replaces the older one. The remove-ads flag is set only if it is
// not set yet, so a repeated or restored purchase does not set it twice.
void PlatformComponent::RecordPurchase(const QKPayData& data) {
    mPurchaseDict[data.mPayId] = data;
    if (data.mPayId == Constant::Player::RemoveAdId && !IsAdBlocking())
        PlayerService::Instance().SetIsAdBlocking();
}

void PlatformComponent::PaymentReturnData(const std::string& data) {
    const auto pay = QKPayData::FromJson(data);
    if (!pay) return;
    // A product the store says is already owned counts as bought. It is recorded before the
    // callback runs, so the callback already sees the updated purchase state.
    if (pay->mStatus == CallBackStatus::CALL_SUCCESS ||
        pay->mStatus == CallBackStatus::CALL_BILLING_ALREADY_OWNED) {
        QKDebug::Log("PaymentReturnData payData.mPayId = " + std::to_string(pay->mPayId));
        RecordPurchase(*pay);
    }
    // Every answer, whatever its status, completes the purchase the player is waiting on.
    if (ModelCallBack callBack = TakeCallBack("ToPay")) callBack(&*pay);
}

// Records a confirmed purchase without touching the callback stored under ToPay, so a purchase in
// progress keeps waiting for its own answer.
void PlatformComponent::RecheckReturnData(const std::string& data) {
    const auto pay = QKPayData::FromJson(data);
    if (!pay || pay->mStatus != CallBackStatus::CALL_SUCCESS) return;
    QKDebug::Log("RecheckReturnData payData.mPayId = " + std::to_string(pay->mPayId));
    RecordPurchase(*pay);
}

void PlatformComponent::PaymentDataList(const std::string& dataStr) {
    QKDebug::Log("PaymentDataList = " + dataStr);
    const auto list = QKPayList::FromJson(dataStr);
    // Lists of another type are ignored as a whole. Accepted entries only fill the cache, one by
    // one; ids missing from the list stay, and the removed-ads flag is left alone.
    if (!list || (list->mType != 1 && list->mType != 2)) return;
    for (const QKPayData& entry : list->mValue) mPurchaseDict[entry.mPayId] = entry;
}

void PlatformComponent::SubscribeState(const std::string& sku) {
    Bridge().CheckSubscribse(sku);
}

// --- device --------------------------------------------------------------------------------------

void PlatformComponent::Vibrate(int time) {
    // Vibration counts as on when there is no core to ask or the setting was never stored.
    const bool on =
        !GameEntryBase::HasCore() || GameEntry::Setting().GetBool(Constant::Setting::Vibrate, true);
    if (on) PlatformComponentBase::Vibrate(time);
}

bool PlatformComponent::HasNetwork() {
    // Pictures fetched from this machine (the built content tree, a local server) need no
    // network adapter.
    const auto* resources =
        GameEntry::HasCore() ? GameEntry::Core().GetComponent<framework::ResourceComponent>()
                             : nullptr;
    // The update prefix comes first; the configured CommonUrl is used only when that prefix is
    // empty.
    std::string source = resources != nullptr ? resources->UpdatePrefixUri() : std::string();
    if (source.empty() && GameEntry::HasQKConfig())
        source = GameEntry::QKConfig().NetConfig("CommonUrl");
    if (!source.empty() && framework::DownloadUri::IsOnThisMachine(source)) return true;
    const EnumNetWorkState state = GetNetWorkState();
    if (state == EnumNetWorkState::Wifi || state == EnumNetWorkState::Mobile) return true;
    // A negative answer has a visible effect, so call this where the player should be told, not as
    // a silent poll.
    OpenForm(UIFormId::NetErrorForm);
    return false;
}

// --- native messages, test switches and project queries ----------------------------------------

void PlatformComponent::HandleNativeMessage(const std::string& method, const std::string& text) {
    // The three names handled here are tested first; the remaining ones go to the inherited
    // handler table.
    if (method == "GetTestConfig") {
        GetTestConfig(text);
    } else if (method == "IsDOTestURL") {
        IsDOTestURL(text);
    } else if (method == "IsOpenGM") {
        IsOpenGM(text);
    } else {
        PlatformComponentBase::HandleNativeMessage(method, text);
    }
}

void PlatformComponent::GetTestConfig(const std::string& json) {
    const auto object = NativeJson::ParseObject(json, "TestConfig");
    if (!object) return;
    bool isGM = false;
    bool isSkipAd = false;
    // Both values are read into locals first, so a message in which either read fails changes
    // neither switch.
    if (!NativeJson::Read(*object, "IsGM", isGM) ||
        !NativeJson::Read(*object, "IsSkipAd", isSkipAd))
        return;
    m_IsGM = isGM;
    m_IsSkipAd = isSkipAd;
}

std::string PlatformComponent::GetTestUrl() {
    // A non-empty native answer wins; otherwise the configuration is asked, and without one the
    // result is empty.
    std::string url = Bridge().CustomProjectMethodByString("testUrl", "");
    if (!url.empty()) return url;
    return GameEntryBase::HasQKConfig() ? GameEntryBase::QKConfig().NetConfig(kTestContentSetting)
                                        : std::string();
}

int PlatformComponent::GetAndroidVersion() {
    const std::string answer =
        QKString::Trim(Bridge().CustomProjectMethodByString("getAndroidVersion", ""));
    // Set before parsing, so the early returns below yield 33 and not a value left from an earlier
    // call.
    AndroidSdkVersion = 33;
    if (answer.empty()) return AndroidSdkVersion;
    int version = 0;
    const auto [ptr, ec] = std::from_chars(answer.data(), answer.data() + answer.size(), version);
    // The whole text must be a number in int range: "34" gives 34, while "34a" stops before the
    // "a" and gives 33. Blanks were trimmed earlier because from_chars does not skip them.
    if (ec != std::errc() || ptr != answer.data() + answer.size()) {
        engine::Log::Warning("getAndroidVersion answered '" + answer +
                             "', not a number; 33 is assumed");
        return AndroidSdkVersion;
    }
    AndroidSdkVersion = version;
    return AndroidSdkVersion;
}

std::string PlatformComponent::GetVersionName() {
    // The default is restored on each call, so an empty native answer gives 1.6.1 and not an
    // earlier name.
    VerName = "1.6.1";
    std::string answer = Bridge().CustomProjectMethodByString("getVersionName", "");
    if (!answer.empty()) VerName = std::move(answer);
    return VerName;
}

}  // namespace game
