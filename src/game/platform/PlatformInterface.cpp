/*
 * Stands in for the native ad, login and payment services and answers by posting messages to the
 * named receiver. InitSdk comes first: it reads the view switches, builds the views and starts the
 * readiness timer. An ad request goes through ShowByKind, which waits briefly and then picks the
 * reward card or ShowAdByUI; the latter announces the ad and passes it to a banner strip or the
 * full-screen view, with the outcome sent as OnVideoAdReward. One full-screen ad is tracked at a
 * time, in m_VideoData, until FinishVideo ends it. Banner shows still waiting sit in
 * mDoAdShowTimers, which the close path consults.
 */
#include "game/platform/PlatformInterface.h"

#include <cmath>
#include <filesystem>

#include "engine/App.h"
#include "engine/Button.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PixelBuffer.h"
#include "engine/TimerManager.h"
#include "game/app/GameEntryBase.h"
#include "game/app/QKDebug.h"
#include "game/app/QKString.h"
#include "game/data/QKConfigComponent.h"
#include "game/platform/AdParam.h"
#include "game/platform/AnalyticsLog.h"
#include "game/platform/NativeJson.h"
#include "game/platform/NativeMessageChannel.h"
#include "game/platform/NetLoginData.h"
#include "game/platform/PlatformBridge.h"
#include "game/platform/QKPayData.h"
#include "game/platform/RewardCard.h"
#include "game/platform/SimulatedAdViews.h"
#include "game/resources/GallerySaver.h"

namespace game {
namespace {

// Seconds between a show or close request and its effect. While an app runs, this lets the request
// return to its caller before the answer is posted.
constexpr float kShowDelay = 0.01f;

// An ad-configuration switch of the build; a build that does not author it shows views.
bool AdSwitch(const char* key) {
    if (!GameEntryBase::HasQKConfig()) return true;
    const QKConfigComponent& config = GameEntryBase::QKConfig();
    // The key is looked up first so that a switch nobody authored counts as on, and only an
    // authored value can turn views off.
    if (config.mAdConfigDic.find(key) == config.mAdConfigDic.end()) return true;
    return config.AdConfigBool(key);
}

}  // namespace

// The desktop ad mode is read once here, so HasAdNetwork gives a steady answer for the life of the
// object.
PlatformInterface::PlatformInterface(std::string receiver)
    : m_Receiver(std::move(receiver)), m_Ads(PlatformBridge::GetDesktopAds()) {}

PlatformInterface::~PlatformInterface() {
    // The timer callbacks capture this, so these are cancelled before the views and members they
    // use go away.
    for (auto& [type, timer] : mDoAdShowTimers) timer.Cancel();
    m_RewardTimer.Cancel();
    m_ReadyTimer.Cancel();
    // The layer comes last, after the views created under it. Each view is destroyed on its own
    // because one supplied by the configuration need not sit under the layer.
    for (engine::NodeRef* view :
         {&mBottomBannerNode, &mTopBannerNode, &mVideoNode, &m_RewardCard, &m_Layer}) {
        if (engine::Node* node = view->Get()) node->Destroy();
    }
}

void PlatformInterface::Send(const std::string& method, const std::string& text) {
    NativeMessageChannel::Shared().Post(m_Receiver, method, text);
}

// With no app running, fn runs inside this call and the returned handle refers to no timer.
// Callers must therefore have their state ready before they call, since the callback may already
// be done when they store the handle.
engine::TimerHandle PlatformInterface::After(float seconds, std::function<void()> fn) {
    engine::App* app = engine::App::Current();
    if (app == nullptr) {
        fn();
        return {};
    }
    return app->Timers().Once(seconds, std::move(fn), engine::TimerManager::Clock::Real);
}

bool PlatformInterface::IsDebug() {
    return GameEntryBase::HasQKConfig() && GameEntryBase::QKConfig().IsDebug();
}

std::string PlatformInterface::GetChannel() {
    return GameEntryBase::HasQKConfig() ? GameEntryBase::QKConfig().ChannelName : std::string();
}

// The switches are read before LoadViews because they decide which views it makes. Cancelling the
// old timer leaves one readiness callback pending when this is called again.
void PlatformInterface::InitSdk(int type) {
    (void)type;
    CanShowVideoView = AdSwitch("CanShowVideoView");
    CanShowBannerView = AdSwitch("CanShowBannerView");
    LoadViews();
    m_ReadyTimer.Cancel();
    m_ReadyTimer = After(mBannerDelayInit, [this] {
        mBottomBannerIsReady = true;
        mTopBannerIsReady = true;
        mBottomNativeBannerIsReady = true;
    });
}

// Can be called again without piling up views: the layer, card, banners and video are created only
// while their reference is empty. A configured node, in contrast, is taken on each call and
// replaces the reference held before.
void PlatformInterface::LoadViews() {
    engine::Node* uiRoot = GameEntryBase::UIRoot();
    if (uiRoot == nullptr) {
        engine::Log::Warning("The ad simulator found no UI root; simulated views are off");
        return;
    }
    if (!m_Layer) m_Layer = SimulatedAdViews::CreateLayer(*uiRoot)->Ref();
    engine::Node* root = m_Layer.Get();
    // Without an ad network the reward card is the only view needed, so the banner and video
    // references stay empty.
    if (!HasAdNetwork()) {
        if (!m_RewardCard) m_RewardCard = RewardCard::Create(*root)->Ref();
        return;
    }
    // A view the build configures takes the place of the simulator's own.
    const auto configured = [](const char* key) -> engine::Node* {
        if (!GameEntryBase::HasQKConfig()) return nullptr;
        return GameEntryBase::QKConfig().AdConfigObject(key);
    };
    if (CanShowBannerView) {
        engine::Node* bottom = configured("BottomBannerNode");
        if (bottom == nullptr && !mBottomBannerNode)
            bottom = SimulatedAdViews::CreateBanner(*root, "BottomBannerNode", false);
        if (bottom != nullptr) mBottomBannerNode = bottom->Ref();
        engine::Node* top = configured("TopBannerNode");
        if (top == nullptr && !mTopBannerNode)
            top = SimulatedAdViews::CreateBanner(*root, "TopBannerNode", true);
        if (top != nullptr) mTopBannerNode = top->Ref();
    }
    if (CanShowVideoView) {
        engine::Node* video = configured("AdVideoViewNode");
        if (video == nullptr && !mVideoNode) video = SimulatedAdViews::CreateVideo(*root);
        if (video != nullptr) mVideoNode = video->Ref();
    }
}

// The device identifier serves as the openid, or an empty string when there is no configuration.
// The answer is posted directly, without the delay used for ads.
void PlatformInterface::Login(int type) {
    (void)type;
    NetLoginData login;
    login.openid = GameEntryBase::HasQKConfig() ? GameEntryBase::QKConfig().DeviceUniqueIdentifier()
                                                : std::string();
    Send("LoginData", login.ToJson());
}

bool PlatformInterface::IsBanner(AdsType type) {
    return type == AdsType::AT_Banner_Top || type == AdsType::AT_Banner_Bottom ||
           type == AdsType::AT_NativeBanner;
}

// Banners are ready once the InitSdk timer has fired. Full-screen kinds need the video view only
// if video views are on; with them off ShowVideoView reports success without a view, so the ad
// counts as ready. Kinds not listed are ready too, as ShowAdByUI answers them at once with
// success.
bool PlatformInterface::CheckAdByEdit(AdsType type, const std::string& placeId) const {
    (void)placeId;
    // Without an ad network only the rewarded actions are there (through the reward card).
    if (!HasAdNetwork()) return type == AdsType::AT_RewardVideo || type == AdsType::AT_Reward_IntVideo;
    switch (type) {
        case AdsType::AT_Banner_Top:
            return mTopBannerIsReady;
        case AdsType::AT_Banner_Bottom:
            return mBottomBannerIsReady;
        case AdsType::AT_NativeBanner:
            return mBottomNativeBannerIsReady;
        case AdsType::AT_Interstitial:
        case AdsType::AT_RewardVideo:
        case AdsType::AT_Reward_IntVideo:
            return CanShowVideoView ? static_cast<bool>(mVideoNode) : true;
        default:
            return true;
    }
}

bool PlatformInterface::CheckAd(AdsType type, const std::string& placeId) {
    return CheckAdByEdit(type, placeId);
}

// The configured type is a plain number cast without a range check. With an ad network, a number
// outside the listed kinds reaches the default case and counts as ready.
bool PlatformInterface::CheckConfigAd(const AdParam& adParam) {
    return CheckAdByEdit(static_cast<AdsType>(adParam.mType), adParam.mCpPlaceId);
}

// The position is ignored: simulated views appear where their layout puts them.
void PlatformInterface::ShowAd(AdsType type, const std::string& placeId, int px, int py) {
    (void)px;
    (void)py;
    ShowByKind(type, placeId);
}

void PlatformInterface::ShowConfigAd(const AdParam& adParam) {
    ShowByKind(static_cast<AdsType>(adParam.mType), adParam.mCpPlaceId);
}

// Turns a request into a delayed show. Without an ad network a rewarded kind leads to the reward
// card, a banner gets no message at all, and other kinds report success. With one, the request
// goes to ShowAdByUI, and only banners keep their timer so that a later request or close can
// cancel it.
void PlatformInterface::ShowByKind(AdsType type, const std::string& placeId) {
    QKAdData data(type, placeId, CallBackStatus::CALL_AD_SHOW);
    if (!HasAdNetwork()) {
        if (type == AdsType::AT_RewardVideo || type == AdsType::AT_Reward_IntVideo) {
            After(kShowDelay, [this, data] { ShowRewardCard(data); });
        } else if (!IsBanner(type)) {
            // No interstitial to show: the caller goes on as after one that ended.
            data.mStatus = CallBackStatus::CALL_SUCCESS;
            After(kShowDelay, [this, data] { Send("OnVideoAdReward", data.ToJson()); });
        }
        return;
    }
    if (!IsBanner(type)) {
        After(kShowDelay, [this, data] { ShowAdByUI(data); });
        return;
    }
    // One pending show per banner kind: asking again before it appeared replaces it, so a
    // banner requested twice is shown once.
    const float delay = CheckAdByEdit(type) ? kShowDelay : mBannerDelay;
    auto pending = mDoAdShowTimers.find(type);
    if (pending != mDoAdShowTimers.end()) pending->second.Cancel();
    mDoAdShowTimers[type] = After(delay, [this, data] { ShowAdByUI(data); });
}

// Posts the incoming status first, CALL_AD_SHOW when it comes from ShowByKind, so the receiver
// hears of the show before the result. A banner reports success straight away, even with banner
// views off, while a full-screen ad reports when it ends.
void PlatformInterface::ShowAdByUI(QKAdData data) {
    Send("AdStatusListen", data.ToJson());
    switch (data.mType) {
        case AdsType::AT_Interstitial:
        case AdsType::AT_RewardVideo:
        case AdsType::AT_Reward_IntVideo:
            ShowVideoView(std::move(data));
            return;
        case AdsType::AT_Banner_Bottom:
        // The native banner shares the bottom strip, so showing either kind rewrites the same
        // text, and closing either hides it.
        case AdsType::AT_NativeBanner:
            data.mStatus = CallBackStatus::CALL_SUCCESS;
            Send("OnVideoAdReward", data.ToJson());
            if (CanShowBannerView) ShowBannerView(mBottomBannerNode.Get(), data.mType);
            return;
        case AdsType::AT_Banner_Top:
            data.mStatus = CallBackStatus::CALL_SUCCESS;
            Send("OnVideoAdReward", data.ToJson());
            if (CanShowBannerView) ShowBannerView(mTopBannerNode.Get(), data.mType);
            return;
        default:
            data.mStatus = CallBackStatus::CALL_SUCCESS;
            Send("OnVideoAdReward", data.ToJson());
            return;
    }
}

void PlatformInterface::ShowBannerView(engine::Node* view, AdsType type) {
    if (view == nullptr) return;
    SimulatedAdViews::SetText(*view, "Node/Text", ToString(type));
    view->SetActive(true);
}

void PlatformInterface::ShowVideoView(QKAdData data) {
    engine::Node* view = mVideoNode.Get();
    // With no view to close, nothing could ever end the ad, so it is reported as finished at once
    // and the caller is not left waiting.
    if (!CanShowVideoView || view == nullptr) {
        data.mStatus = CallBackStatus::CALL_SUCCESS;
        Send("OnVideoAdReward", data.ToJson());
        return;
    }
    engine::Node* closeNode = view->Find("Node/CloseButton");
    auto* close = closeNode != nullptr ? closeNode->GetComponent<engine::Button>() : nullptr;
    if (close == nullptr) {
        QKDebug::LogWarning("未找到编辑器的关闭按钮 默认 不显示了");
        data.mStatus = CallBackStatus::CALL_SUCCESS;
        Send("OnVideoAdReward", data.ToJson());
        view->SetActive(false);
        return;
    }
    // This must come before m_VideoData is overwritten, because FinishVideo reports the ad stored
    // there.
    if (m_VideoShowing) {
        // A second full-screen ad while one is on screen: the first ends unwatched.
        FinishVideo(CallBackStatus::CALL_FALIED);
    }
    m_VideoShowing = true;
    m_VideoData = std::move(data);
    SimulatedAdViews::SetText(*view, "Node/Text", ToString(m_VideoData.mType));
    // The view is reused, so handlers from the previous ad are dropped; otherwise one click would
    // run them as well.
    close->onClick.Clear();
    const bool rewarded = m_VideoData.mType != AdsType::AT_Interstitial;
    if (rewarded) {
        m_RewardLeft = kRewardSeconds;
        SimulatedAdViews::SetText(
            *view, "Node/Countdown",
            QKString::Format("Reward in {0} s", static_cast<int>(kRewardSeconds)));
        SimulatedAdViews::SetText(*view, "Node/CloseButton/Text", "Skip");
        m_RewardTimer.Cancel();
        if (engine::App* app = engine::App::Current()) {
            // The repeat count is kRewardSeconds cut to an int, so the constant has to be a whole
            // number. At 5 there are five ticks and the last reaches 0; at 5.5 five ticks would
            // leave 0.5 and the reward would never be granted.
            m_RewardTimer = app->Timers().Repeat(
                1.0, [this] { TickReward(); }, static_cast<int>(kRewardSeconds),
                engine::TimerManager::Clock::Real);
        }
        // Closing before the countdown ran out is an unwatched video: no reward.
        close->onClick.Add([this] { FinishVideo(CallBackStatus::CALL_FALIED); });
    } else {
        m_RewardLeft = 0.0f;
        SimulatedAdViews::SetText(*view, "Node/Countdown", "");
        SimulatedAdViews::SetText(*view, "Node/CloseButton/Text", "Close");
        // An interstitial has nothing to earn, so closing it is its normal, successful end.
        close->onClick.Add([this] { FinishVideo(CallBackStatus::CALL_SUCCESS); });
    }
    view->SetActive(true);
}

// The success status is set before the handler copies the data, so the copy sent on collecting
// already carries it.
void PlatformInterface::ShowRewardCard(QKAdData data) {
    engine::Node* card = m_RewardCard.Get();
    engine::Node* collectNode = card != nullptr ? card->Find("Panel/CollectBtn") : nullptr;
    auto* collect = collectNode != nullptr ? collectNode->GetComponent<engine::Button>() : nullptr;
    data.mStatus = CallBackStatus::CALL_SUCCESS;
    if (collect == nullptr) {
        // No UI to show it on (a run without forms): the reward is granted at once.
        Send("OnVideoAdReward", data.ToJson());
        return;
    }
    RewardCard::Fill(*card, data.mPlaceId);
    // The card is reused between requests; without the clear, an earlier request's handler would
    // send its reward again on this click.
    collect->onClick.Clear();
    collect->onClick.Add([this, data] {
        if (engine::Node* shown = m_RewardCard.Get()) shown->SetActive(false);
        Send("OnVideoAdReward", data.ToJson());
    });
    card->SetActive(true);
}

// Runs once a second while a rewarded video is up. Starting from 5 the label goes 4, 3, 2, 1, 0,
// and the tick that reaches 0 ends the video with success, which grants the reward.
void PlatformInterface::TickReward() {
    m_RewardLeft = std::max(0.0f, m_RewardLeft - 1.0f);
    if (engine::Node* view = mVideoNode.Get()) {
        SimulatedAdViews::SetText(
            *view, "Node/Countdown",
            QKString::Format("Reward in {0} s", static_cast<int>(std::ceil(m_RewardLeft))));
    }
    if (m_RewardLeft <= 0.0f) FinishVideo(CallBackStatus::CALL_SUCCESS);
}

// The single way a full-screen ad ends: countdown, button or a newer ad. The flag is checked and
// cleared first, so each ad gets one result even if two of these happen together. The status
// replaces the one stored at the show, while type and place stay those of the request.
void PlatformInterface::FinishVideo(CallBackStatus status) {
    if (!m_VideoShowing) return;
    m_VideoShowing = false;
    m_RewardTimer.Cancel();
    m_RewardLeft = 0.0f;
    QKAdData data = m_VideoData;
    data.mStatus = status;
    Send("OnVideoAdReward", data.ToJson());
    if (engine::Node* view = mVideoNode.Get()) view->SetActive(false);
}

void PlatformInterface::CloseAd(AdsType type) {
    CloseAdAdByEdit(type);
}

void PlatformInterface::CloseConfigAd(const AdParam& adParam) {
    CloseAdAdByEdit(static_cast<AdsType>(adParam.mType));
}

void PlatformInterface::CloseAdAdByEdit(AdsType type) {
    const auto pending = mDoAdShowTimers.find(type);
    bool report = true;
    // IsActive is read before Cancel, since a cancelled timer no longer tells whether the show was
    // still waiting. Closing within the 0.01 s delay drops the show and sends nothing; closing
    // later removes the spent entry and reports CALL_CLOSE after another 0.01 s. A type with no
    // entry is reported as well.
    if (pending != mDoAdShowTimers.end()) {
        // A show still waiting is simply called off; only a banner that appeared is closed.
        report = !pending->second.IsActive();
        pending->second.Cancel();
        mDoAdShowTimers.erase(pending);
    }
    if (!report) return;
    After(kShowDelay,
          [this, type] { CloseAdByUI(QKAdData(type, {}, CallBackStatus::CALL_CLOSE)); });
}

// The close is announced even when banner views are off, so the receiver gets the same message
// with or without a strip on screen.
void PlatformInterface::CloseAdByUI(const QKAdData& data) {
    Send("AdStatusListen", data.ToJson());
    if (!CanShowBannerView) return;
    engine::Node* view =
        data.mType == AdsType::AT_Banner_Top ? mTopBannerNode.Get() : mBottomBannerNode.Get();
    if (view != nullptr) view->SetActive(false);
}

// Reports success for whatever payId is given. The pay type is cast unchecked and written to both
// mPayType and mType, so a reader of either field sees the same value.
void PlatformInterface::ToPay(int payId, int payType) {
    QKPayData pay;
    pay.mPayId = payId;
    pay.mPayType = static_cast<QKPayType>(payType);
    pay.mType = static_cast<QKPayType>(payType);
    pay.mStatus = CallBackStatus::CALL_SUCCESS;
    Send("PaymentReturnData", pay.ToJson());
}

// The reply is the same fixed text whatever skv holds.
void PlatformInterface::CheckSubscribse(const std::string& skv) {
    (void)skv;
    Send("RefreshSubscribeData", "0");
}

// Nothing is shared and no message goes to the receiver; the call only leaves a record in the
// analytics log.
void PlatformInterface::ToShare(const std::string& title, const std::string& content,
                                const std::string& url) {
    AnalyticsLog::Shared().WriteFields("toShare",
                                       {{"title", title}, {"content", content}, {"url", url}});
}

void PlatformInterface::OnEventCount(const std::string& eventName, const std::string& paramJson) {
    AnalyticsLog::Shared().Write("onEventCount", eventName, paramJson);
}

void PlatformInterface::OnEventUserProperty(const std::string& eventName,
                                            const std::string& param) {
    AnalyticsLog::Shared().Write("onEventUserProperty", eventName, param);
}

void PlatformInterface::OnUserProperty(const std::string& eventName, const std::string& param) {
    AnalyticsLog::Shared().Write("onUserProperty", eventName, param);
}

void PlatformInterface::OnProcessAction(const std::string& status, const std::string& p1,
                                        const std::string& p2, const std::string& p3, float score) {
    AnalyticsLog::Shared().WriteFields(
        "OnProcessAction",
        {{"status", status}, {"p1", p1}, {"p2", p2}, {"p3", p3}, {"score", score}});
}

void PlatformInterface::OnResourceAction(int resourceType, const std::string& currency,
                                         float amount, const std::string& itemType,
                                         const std::string& itemId) {
    AnalyticsLog::Shared().WriteFields("OnResourceAction", {{"resourceType", resourceType},
                                                            {"currency", currency},
                                                            {"amount", amount},
                                                            {"itemType", itemType},
                                                            {"itemId", itemId}});
}

void PlatformInterface::CustomMethod(const std::string& eventName, const std::string& param) {
    (void)eventName;
    (void)param;
}

// Returns an empty string for every event, so callers must cope with an empty answer.
std::string PlatformInterface::CustomMethodByString(const std::string& eventName,
                                                    const std::string& param) {
    (void)eventName;
    (void)param;
    return {};
}

std::string PlatformInterface::CustomProjectMethodByString(const std::string& eventName,
                                                           const std::string& param) {
    (void)eventName;
    (void)param;
    return {};
}

void PlatformInterface::RecordCustomException(const std::string& name, const std::string& reason,
                                              const std::string& stackTraceString) {
    (void)name;
    (void)reason;
    (void)stackTraceString;
}

// Loads the PNG, saves it through GallerySaver under the name without its extension, then deletes
// the source. The source is deleted whether or not the save worked, so callers must not use
// pngPath afterwards.
void PlatformInterface::SaveImageToGallery(const std::string& pngPath, const std::string& album,
                                           const std::string& fileName) {
    engine::PixelBuffer image = engine::PixelBuffer::LoadPng(pngPath);
    std::string stem = fileName;
    // "moon.png" becomes "moon". A name that is just ".png" is kept, as cutting it would leave
    // nothing, and "moon.PNG" is kept because the match is case-sensitive.
    if (stem.size() > 4 && stem.ends_with(".png")) stem.resize(stem.size() - 4);
    std::string error;
    // An empty result is the failure sign; the reason is then in error.
    if (GallerySaver::SaveToPictures(image, album, stem, error).empty())
        engine::Log::Warning("Gallery: the picture was not saved: " + error);
    std::error_code ec;
    // The error_code overload keeps a missing or locked file from throwing, and ec is deliberately
    // left unread.
    std::filesystem::remove(pngPath, ec);
}

}  // namespace game
