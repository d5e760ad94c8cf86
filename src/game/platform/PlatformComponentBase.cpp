/*
 * Connects game code to the native platform bridge in both directions. Outgoing calls go through
 * Bridge(), which creates the bridge on first use; incoming messages are delivered during Update
 * and sent by name to a handler. Requests that expect an answer store a one-time callback first,
 * under a fixed key, an ad placement or a generated name, and the answer takes it out before
 * running it. The same object keeps the lock for full-screen ads, a stack of forms that want or
 * forbid a banner, and a network state refined by a repeated probe.
 */
#include "game/platform/PlatformComponentBase.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <unordered_map>

#include "engine/App.h"
#include "engine/JsonRead.h"
#include "engine/Log.h"
#include "engine/TimerManager.h"
#include "framework/FrameworkCore.h"
#include "framework/SoundComponent.h"
#include "game/app/BaseComponent.h"
#include "game/app/GameEntryBase.h"
#include "game/app/QKConstant.h"
#include "game/app/QKDebug.h"
#include "game/app/QKString.h"
#include "game/data/QKConfigComponent.h"
#include "game/platform/DeviceReachability.h"
#include "game/platform/GPSaveGameService.h"
#include "game/platform/NativeJson.h"
#include "game/platform/NativeMessageChannel.h"
#include "game/platform/PlatformBridge.h"
#include "game/platform/PlatformInterface.h"
#include "game/platform/QKPayList.h"
#include "game/util/DateTime.h"
#include "game/util/QKTimeUtils.h"

namespace game {
namespace {

using Action = QKConstant::ActionName;

// Callbacks are kept per placement, so a newer request with a callback replaces the one waiting
// for the same placement.
std::string AdKey(const std::string& placeId) {
    return "AD_" + placeId;
}

// Hides the ad type behind the general model callback. The cast is valid only because answers
// stored under an ad key are run with a QKAdData. An empty callback stays empty, so callers can
// still test for it.
PlatformComponentBase::ModelCallBack WrapAd(PlatformComponentBase::AdCallBack callBack) {
    if (!callBack) return {};
    return [callBack = std::move(callBack)](const QKModelBase* model) {
        if (model != nullptr) callBack(*static_cast<const QKAdData*>(model));
    };
}

// Meant for the two banner kinds only: any value other than the bottom banner, None included, maps
// to the bottom banner.
AdsType OtherBanner(AdsType kind) {
    return kind == AdsType::AT_Banner_Bottom ? AdsType::AT_NativeBanner : AdsType::AT_Banner_Bottom;
}

}  // namespace

PlatformComponentBase::PlatformComponentBase() {
    // The closure calls the virtual HandleNativeMessage when a message arrives, so a subclass
    // handles its own names first. It holds this, which is why the destructor must unregister it.
    NativeMessageChannel::Shared().Register(
        ReceiverName, [this](const std::string& method, const std::string& text) {
            HandleNativeMessage(method, text);
        });
}

PlatformComponentBase::~PlatformComponentBase() {
    m_NetRecheckTimer.Cancel();
    // A probe still running would answer into a component that is gone.
    StopNetCheck();
    // Removes the closure that points at this object, so later messages for this receiver cannot
    // reach it.
    NativeMessageChannel::Shared().Unregister(ReceiverName);
}

void PlatformComponentBase::Update(const engine::FrameTime& frame) {
    (void)frame;
    // The first update reads the network state once, before messages are delivered; later readings
    // come from events and timers.
    if (!m_NetStateKnown) UpdateNetWork();
    NativeMessageChannel::Shared().Deliver();
}

void PlatformComponentBase::Shutdown() {
    // Waiting callbacks are dropped without being called, so code that waits for an answer must
    // not rely on one after shutdown. The ad lock is released with them.
    mCallBacks.clear();
    mCustomCallBacks.clear();
    m_ShowBannerFormList.clear();
    mIsShowingAd = false;
    mShowAdTime = 0;
    m_NetRecheckTimer.Cancel();
    StopNetCheck();
}

// --- the bridge ------------------------------------------------------------------------------

void PlatformComponentBase::InitPlatform() {
    // Must come before Create, so that a change to mClassName reaches the new bridge.
    ChangingClassName();
    mPlatform = PlatformBridge::Create(mClassName, ReceiverName);
}

// Takes ownership and destroys the bridge held before. Passing null makes the next Bridge() call
// create the default one.
void PlatformComponentBase::SetBridge(std::unique_ptr<PlatformInterface> bridge) {
    mPlatform = std::move(bridge);
}

// The reference stays valid only until the bridge is replaced, so fetch it for each call instead
// of storing it.
PlatformInterface& PlatformComponentBase::Bridge() {
    if (mPlatform == nullptr) InitPlatform();
    return *mPlatform;
}

void PlatformComponentBase::HandleNativeMessage(const std::string& method,
                                                const std::string& text) {
    // Built once and shared by later calls. The entries are member pointers, so calling a virtual
    // handler through them runs the override of the actual object. A new native message needs an
    // entry here or a test in a subclass.
    static const std::unordered_map<std::string, Handler> handlers = {
        {"AdStatusListen", &PlatformComponentBase::AdStatusListen},
        {"OnVideoAdReward", &PlatformComponentBase::OnVideoAdReward},
        {"PaymentReturnData", &PlatformComponentBase::PaymentReturnData},
        {"PaymentDataList", &PlatformComponentBase::PaymentDataList},
        {"RecheckReturnData", &PlatformComponentBase::RecheckReturnData},
        {"RefreshSubscribeData", &PlatformComponentBase::RefreshSubscribeData},
        {"LoginData", &PlatformComponentBase::LoginData},
        {"FireBaseRemoteConfigData", &PlatformComponentBase::FireBaseRemoteConfigData},
        {"PlatformCallBack", &PlatformComponentBase::PlatformCallBack},
        {"OnGetSnapshot", &PlatformComponentBase::OnGetSnapshot},
        {"OnGetMultipleSnapshots", &PlatformComponentBase::OnGetMultipleSnapshots},
        {"SimulateBackgroundAction", &PlatformComponentBase::SimulateBackgroundAction},
    };
    // A handler that throws a standard exception is logged here, so one bad message does not break
    // the update that delivered it.
    try {
        // These two handlers take no text, so they do not fit the table's handler type and are
        // matched by hand.
        if (method == "EnterForeground") {
            EnterForeground();
            return;
        }
        if (method == "RecoveryCheckNetWork") {
            RecoveryCheckNetWork();
            return;
        }
        const auto it = handlers.find(method);
        if (it == handlers.end()) {
            engine::Log::Warning("Native message with unknown method '" + method + "' ignored");
            return;
        }
        (this->*(it->second))(text);
    } catch (const std::exception& e) {
        engine::Log::Error("Native message " + method + " failed: " + e.what());
    }
}

std::int64_t PlatformComponentBase::NowMillis() {
    return QKTimeUtils::CurrentTimeMillis();
}

void PlatformComponentBase::RunOnTimer(double seconds, engine::TimerHandle& handle,
                                       std::function<void()> fn) {
    // One handle stands for at most one pending run, so scheduling again replaces the earlier run.
    handle.Cancel();
    engine::App* app = engine::App::Current();
    // Without a running app nothing is scheduled and fn is never called; callers must not depend
    // on it for needed cleanup.
    if (app == nullptr) return;
    // Uses the real clock, not game time, so a pause made by setting the game speed to zero does
    // not hold the timer back.
    handle = app->Timers().Once(seconds, std::move(fn), engine::TimerManager::Clock::Real,
                                engine::TimerManager::OwnedBy(m_TimerOwner));
}

// --- debug and crash reports ---------------------------------------------------------------------

bool PlatformComponentBase::IsDebug() {
    // The native side is asked once and the answer is kept, because mDebugStatus stays 1
    // afterwards.
    if (mDebugStatus == 0) {
        mIsDebug = Bridge().IsDebug();
        mDebugStatus = 1;
        // A debug build of the native side turns the game's debug logging on.
        if (mIsDebug) m_IsDebugMode = true;
    }
    return mIsDebug;
}

void PlatformComponentBase::RecordCustomException(const std::string& name,
                                                  const std::string& message,
                                                  const std::string& stackTrace) {
    // Logging the error below may lead back to this method or to ForwardLoggedError. The flag
    // stops such a nested report, which would otherwise repeat without end.
    if (m_InExceptionReport) return;
    m_InExceptionReport = true;
    engine::Log::Error(QKString::Format("{0}-{1}", name, message) + "\n" + stackTrace);
    LogNormal(stackTrace);
    Bridge().RecordCustomException(name, message, stackTrace);
    m_InExceptionReport = false;
}

// For an error that has already been logged: it goes to the bridge only and is not written to the
// log again. It shares the flag with RecordCustomException, so one error is not reported from
// both.
void PlatformComponentBase::ForwardLoggedError(const std::string& name, const std::string& message,
                                               const std::string& stackTrace) {
    if (m_InExceptionReport) return;
    m_InExceptionReport = true;
    Bridge().RecordCustomException(name, message, stackTrace);
    m_InExceptionReport = false;
}

// --- ads
// ---------------------------------------------------------------------------------------------

bool PlatformComponentBase::IsLockable(AdsType type) {
    // Kinds that fill the screen take part in the ad lock. Banners are outside it: they neither
    // wait for the lock nor hold it.
    return type == AdsType::AT_Interstitial || type == AdsType::AT_RewardVideo ||
           type == AdsType::AT_FullScreenVideo || type == AdsType::AT_Reward_IntVideo;
}

AdParam::Handle PlatformComponentBase::MakeParam(AdsType type, const std::string& placeId) {
    AdParam::Handle param = AdParam::CreateParam();
    param->mType = static_cast<int>(type);
    param->mCpPlaceId = placeId;
    return param;
}

// Copies the kind, placement and counters but not position or size; the show path adds those
// itself, and the availability check goes without them.
AdParam::Handle PlatformComponentBase::MakeParam(const AdParamStruct& s) {
    AdParam::Handle param = MakeParam(static_cast<AdsType>(s.mType), s.mCpPlaceId);
    param->mValue = s.mValue;
    param->mGameCount = s.mGameCount;
    param->mRoundCount = s.mRoundCount;
    param->mStage = s.mStage;
    return param;
}

bool PlatformComponentBase::CheckAd(AdsType type, const std::string& placeId) {
    return Bridge().CheckAd(type, placeId);
}

// Returns true when the request may go to the native side; by then the callback is stored and, for
// a lockable kind, the lock is held. On false the callback has already been answered, so the
// caller must simply stop.
bool PlatformComponentBase::TakeAdLock(AdsType type, const std::string& placeId,
                                       AdCallBack callBack, const char* forcedUnlockFormat) {
    // One full-screen ad at a time; a lock older than the unlock time is taken as stale.
    if (mIsShowingAd && IsLockable(type)) {
        // Milliseconds become seconds: a lock taken 12500 ms ago gives 12.5, which is compared
        // with mUnlockShowTime.
        const double elapsed = static_cast<double>(NowMillis() - mShowAdTime) / 1000.0;
        // A start time of 0 means none is known, so such a lock is not released by age.
        if (mShowAdTime != 0 && elapsed >= mUnlockShowTime) {
            QKDebug::LogD(forcedUnlockFormat, QKString::ToText(mUnlockShowTime),
                          QKString::ToText(elapsed));
            mIsShowingAd = false;
        } else {
            QKDebug::LogD("Ad has been locked! Locked duration: {0}", QKString::ToText(elapsed));
            // The refused caller is answered at once and its callback is not stored, so the
            // callback of the ad now showing stays in place even for the same placement.
            if (callBack) callBack(QKAdData(type, placeId, CallBackStatus::CALL_FALIED));
            return false;
        }
    }
    // Without a callback nothing is stored, and one already waiting under this placement is not
    // removed.
    if (callBack) RegisterCallBack(AdKey(placeId), WrapAd(std::move(callBack)));
    if (IsLockable(type)) {
        // The lock is taken before the native call, so a second request made before the ad appears
        // is refused as well.
        mIsShowingAd = true;
        mShowAdTime = NowMillis();
    }
    return true;
}

void PlatformComponentBase::ShowAd(AdsType type, const std::string& placeId, AdCallBack callBack,
                                   int px, int py) {
    if (!TakeAdLock(type, placeId, std::move(callBack),
                    "Ad has been locked! More than {0} seconds have passed, forcing unlock! Locked "
                    "duration: {1}"))
        return;
    Bridge().ShowAd(type, placeId, px, py);
}

void PlatformComponentBase::CloseAd(AdsType type) {
    Bridge().CloseAd(type);
}

void PlatformComponentBase::AdStatusListen(const std::string& dataStr) {
    const auto data = QKAdData::FromJson(dataStr);
    if (!data) return;
    // True when the form on top of the stack forbids banners. It matters because a banner
    // requested earlier may report itself shown only after that form has opened.
    const bool noBannerOnTop =
        !m_ShowBannerFormList.empty() && m_ShowBannerFormList.back()->NotShowBanner;
    if (data->mStatus == CallBackStatus::CALL_AD_SHOW) {
        if (data->mType == AdsType::AT_NativeBanner) {
            // The request is no longer pending, and the banner is noted as visible so that
            // NotShowBanner can close it later.
            DoShowNativeBanner = false;
            NativeBannerIsShowed = true;
            // The banner came up too late for the form now on top, so it is closed again straight
            // away.
            if (noBannerOnTop) {
                QKDebug::LogD("Close banner by is not show banner");
                CloseConfigAd(AdsType::AT_NativeBanner, NativeBannerPlaceId);
            }
        } else if (data->mType == AdsType::AT_Banner_Bottom) {
            DoShowBanner = false;
            BannerIsShowed = true;
            if (noBannerOnTop) {
                QKDebug::LogD("Close banner by is not show banner");
                CloseConfigAd(AdsType::AT_Banner_Bottom, BannerPlaceId);
            }
        }
        return;
    }
    // Apart from show, only a close changes the banner flags; loads, clicks and failures leave
    // them as they are.
    if (data->mStatus != CallBackStatus::CALL_CLOSE) return;
    if (data->mType == AdsType::AT_Banner_Bottom) {
        DoShowBanner = false;
        BannerIsShowed = false;
    } else if (data->mType == AdsType::AT_NativeBanner) {
        DoShowNativeBanner = false;
        NativeBannerIsShowed = false;
    }
}

void PlatformComponentBase::OnVideoAdReward(const std::string& dataStr) {
    const auto data = QKAdData::FromJson(dataStr);
    if (!data) return;
    // The ad is still on screen for these two statuses, so both the lock and the callback have to
    // stay.
    if (data->mStatus == CallBackStatus::CALL_AD_SHOW ||
        data->mStatus == CallBackStatus::CALL_AD_CLICK)
        return;
    if (data->mType == AdsType::AT_Interstitial || data->mType == AdsType::AT_RewardVideo ||
        data->mType == AdsType::AT_FullScreenVideo) {
        mIsShowingAd = false;
    }
    // The lock is released above before the callback runs, so the callback can ask for the next ad
    // at once. The pointer refers to a local value and is valid only during the call.
    if (ModelCallBack callBack = TakeCallBack(AdKey(data->mPlaceId))) callBack(&*data);
}

bool PlatformComponentBase::CheckConfigAd(AdsType type, const std::string& placeId) {
    return CheckConfigAd(MakeParam(type, placeId));
}

bool PlatformComponentBase::CheckConfigAd(const AdParamStruct& adParamStruct) {
    return CheckConfigAd(MakeParam(adParamStruct));
}

bool PlatformComponentBase::CheckConfigAd(AdParam::Handle adParam) {
    // A missing parameter object counts as no ad available.
    if (!adParam) return false;
    return Bridge().CheckConfigAd(*adParam);
}

void PlatformComponentBase::ShowConfigAd(AdsType type, const std::string& placeId,
                                         AdCallBack callBack, int px, int py, int w, int h) {
    AdParam::Handle param = MakeParam(type, placeId);
    param->mPosX = px;
    param->mPosY = py;
    param->mWidth = w;
    param->mHeight = h;
    // Ends in the virtual handle overload, so rules that a subclass adds there also cover requests
    // made by kind and placement.
    ShowConfigAd(std::move(param), std::move(callBack));
}

void PlatformComponentBase::ShowConfigAd(const AdParamStruct& adParamStruct, AdCallBack callBack) {
    AdParam::Handle param = MakeParam(adParamStruct);
    param->mPosX = adParamStruct.mPosX;
    param->mPosY = adParamStruct.mPosY;
    param->mWidth = adParamStruct.mWidth;
    param->mHeight = adParamStruct.mHeight;
    ShowConfigAd(std::move(param), std::move(callBack));
}

// The other ShowConfigAd overloads lead here. The lock comes first, then the hook, then the native
// call.
void PlatformComponentBase::ShowConfigAd(AdParam::Handle adParam, AdCallBack callBack) {
    if (!adParam) return;
    const auto type = static_cast<AdsType>(adParam->mType);
    const std::string placeId = adParam->mCpPlaceId;
    // This path's forced-unlock line has its own text: two blanks after the time.
    if (!TakeAdLock(
            type, placeId, std::move(callBack),
            "Ad has been locked! More than {0}  seconds have passed, forcing unlock! Locked "
            "duration: {1}"))
        return;
    // The hook runs only for a request that passed the lock, and before the bridge call, so
    // whatever it puts up is in place when the first answer comes.
    OnAdForwarded(*adParam);
    Bridge().ShowConfigAd(*adParam);
}

void PlatformComponentBase::CloseConfigAd(AdsType type, const std::string& placeId) {
    Bridge().CloseConfigAd(*MakeParam(type, placeId));
}

void PlatformComponentBase::RegisterCallBack(const std::string& key, ModelCallBack callBack) {
    // Registering an empty callback removes the waiting one, so no stale callback can take a later
    // answer.
    if (!callBack) {
        mCallBacks.erase(key);
        return;
    }
    mCallBacks[key] = std::move(callBack);
}

PlatformComponentBase::ModelCallBack PlatformComponentBase::TakeCallBack(const std::string& key) {
    const auto it = mCallBacks.find(key);
    if (it == mCallBacks.end()) return {};
    // Moved out and erased before the caller runs it, so each callback runs at most once, and one
    // that registers the same key again does not lose its new entry. An unknown key gives an empty
    // callback.
    ModelCallBack callBack = std::move(it->second);
    mCallBacks.erase(it);
    return callBack;
}

// --- banner stack --------------------------------------------------------------------------------

void PlatformComponentBase::SetChangeBannerCpPlaceId(const std::string& bannerId,
                                                     const std::string& nativeId) {
    // Only the stored ids change. A banner already up under an old id should be closed before the
    // switch, because later closes use the new id.
    BannerPlaceId = bannerId;
    NativeBannerPlaceId = nativeId;
}

// Kinds other than the two banners have no placement here and get an empty string.
std::string PlatformComponentBase::GetBannerCpPlaceId(AdsType adType) const {
    if (adType == AdsType::AT_NativeBanner) return NativeBannerPlaceId;
    if (adType == AdsType::AT_Banner_Bottom) return BannerPlaceId;
    return {};
}

// Asks with the counters of the given form, so the same banner kind may be available for one form
// and not for another.
bool PlatformComponentBase::CheckBanner(AdsType kind, const QKShowBannerData& entry) {
    AdParamStruct s;
    s.mType = static_cast<int>(kind);
    s.mCpPlaceId = GetBannerCpPlaceId(kind);
    s.mGameCount = entry.GameCount;
    s.mRoundCount = entry.RoundCount;
    s.mStage = entry.Stage;
    return CheckConfigAd(s);
}

// Goes straight to the bridge without a callback. The ad lock is not needed, since banners do not
// take part in it. None means there is nothing to show.
void PlatformComponentBase::ShowBannerKind(AdsType kind, const QKShowBannerData& entry) {
    if (kind == AdsType::None) return;
    AdParam::Handle param = MakeParam(kind, GetBannerCpPlaceId(kind));
    param->mGameCount = entry.GameCount;
    param->mRoundCount = entry.RoundCount;
    param->mStage = entry.Stage;
    Bridge().ShowConfigAd(*param);
}

void PlatformComponentBase::CloseBannerKind(AdsType kind) {
    if (kind == AdsType::None) return;
    CloseConfigAd(kind, GetBannerCpPlaceId(kind));
}

// Puts a form that wants a banner on top of the stack. The wanted kind and the kind really shown
// are stored apart, so CloseBottomBanner can later try to return to the wanted one. Pair each call
// with a CloseBottomBanner for the same form id.
void PlatformComponentBase::ShowBottomBanner(int uiFormId, AdsType adType,
                                             const std::string& sceneId, int gameCount,
                                             int roundCount, int stage) {
    QKShowBannerData::Handle entry = QKShowBannerData::Create();
    entry->UIFormId = uiFormId;
    entry->TargetAdsType = adType;
    entry->ShowAdsType = AdsType::None;
    entry->SceneId = sceneId;
    entry->GameCount = gameCount;
    entry->RoundCount = roundCount;
    entry->Stage = stage;
    const AdsType topShown =
        m_ShowBannerFormList.empty() ? AdsType::None : m_ShowBannerFormList.back()->ShowAdsType;
    // Both kinds are checked up front, because the second serves as a substitute when the wanted
    // one is not available.
    const bool a = CheckBanner(AdsType::AT_Banner_Bottom, *entry);
    const bool b = CheckBanner(AdsType::AT_NativeBanner, *entry);
    AdsType chosen = AdsType::AT_Banner_Bottom;
    if (adType == AdsType::AT_NativeBanner) {
        // The wanted kind gives way only if it is unavailable and the other is ready. With native
        // wanted, b false and a true, the bottom banner is chosen; with both false, native is
        // requested anyway.
        chosen = (!b && a) ? AdsType::AT_Banner_Bottom : AdsType::AT_NativeBanner;
    } else {
        chosen = (!a && b) ? AdsType::AT_NativeBanner : AdsType::AT_Banner_Bottom;
    }
    // If the form below already shows the chosen kind, that banner simply stays up and only the
    // stack grows, which avoids closing and reopening it.
    if (chosen != topShown) {
        // The other kind is closed first so that two banners do not overlap. With an empty stack
        // topShown is None, which never matches, and nothing is closed.
        if (topShown == OtherBanner(chosen)) CloseBannerKind(topShown);
        // Marks the request as pending; the base AdStatusListen clears the mark when a show or
        // close report arrives.
        if (chosen == AdsType::AT_Banner_Bottom) {
            DoShowBanner = true;
        } else {
            DoShowNativeBanner = true;
        }
        ShowBannerKind(chosen, *entry);
    }
    entry->ShowAdsType = chosen;
    m_ShowBannerFormList.push_back(std::move(entry));
}

void PlatformComponentBase::NotShowBanner(int uiFormId) {
    if (!m_ShowBannerFormList.empty()) CloseBannerKind(m_ShowBannerFormList.back()->ShowAdsType);
    // The stack entry alone is not enough: the flags also catch a banner that reported itself
    // shown but is not named by the top entry.
    if (NativeBannerIsShowed) {
        QKDebug::LogD("Close banner by is not show banner");
        CloseBannerKind(AdsType::AT_NativeBanner);
    }
    if (BannerIsShowed) {
        QKDebug::LogD("Close banner by is not show banner");
        CloseBannerKind(AdsType::AT_Banner_Bottom);
    }
    // The entry stays on the stack to keep banners away while the form is open, and the base
    // AdStatusListen checks it when a banner reports late. CloseBottomBanner with the same id
    // removes it.
    QKShowBannerData::Handle entry = QKShowBannerData::Create();
    entry->UIFormId = uiFormId;
    entry->NotShowBanner = true;
    m_ShowBannerFormList.push_back(std::move(entry));
}

// Removes the top form and hands the banner back to the form below. The banner on screen is kept
// when the form below has nothing better, so a visible banner is not closed without a replacement
// while that form wants one.
void PlatformComponentBase::CloseBottomBanner(int uiFormId) {
    if (m_ShowBannerFormList.empty()) {
        QKDebug::LogD("Not had show banner list");
        return;
    }
    QKShowBannerData& top = *m_ShowBannerFormList.back();
    // Only the top form may leave. A call with another id changes nothing, so forms must close in
    // the reverse of the order in which they opened.
    if (top.UIFormId != uiFormId) {
        QKDebug::LogD("last Formid is not same lastData.UIFormId: {0}  uiFormId: {1}",
                      std::to_string(top.UIFormId), std::to_string(uiFormId));
        return;
    }
    // A form that forbids banners has none of its own to hand over or close.
    const bool topWants = !top.NotShowBanner;
    if (m_ShowBannerFormList.size() >= 2) {
        QKShowBannerData& below = *m_ShowBannerFormList[m_ShowBannerFormList.size() - 2];
        const bool belowWants = !below.NotShowBanner;
        const AdsType topShown = top.ShowAdsType;
        if (topShown != below.ShowAdsType) {
            // The banner on screen now belongs to the form below.
            if (belowWants) below.ShowAdsType = topShown;
            // The kind on screen is not the one the form below asked for, so a switch is
            // considered.
            if (topShown != below.TargetAdsType) {
                // Example: the top form shows native, the one below wants the bottom banner, and
                // that is unavailable. Native stays up, now recorded for the form below, and only
                // the stack entry goes.
                if (belowWants && topWants && !CheckBanner(below.TargetAdsType, below)) {
                    m_ShowBannerFormList.pop_back();
                    return;
                }
                // Close before show, so that the two kinds are not on screen together.
                if (topWants) CloseBannerKind(topShown);
                if (belowWants) {
                    // Reached when the wanted kind is available or when the top form forbade
                    // banners. In the second case nothing is left on screen, so the banner is
                    // requested without a check.
                    ShowBannerKind(below.TargetAdsType, below);
                    below.ShowAdsType = below.TargetAdsType;
                }
            }
        } else if (topShown != below.TargetAdsType && CheckBanner(below.TargetAdsType, below)) {
            // Both forms shared a substitute banner and the kind wanted below has become
            // available. For instance, both showed the bottom banner while the lower form wanted
            // native, so native now replaces it.
            CloseBannerKind(topShown);
            ShowBannerKind(below.TargetAdsType, below);
            below.ShowAdsType = below.TargetAdsType;
        }
    } else if (topWants) {
        // No form is left below to take over the banner, so it is closed.
        CloseBannerKind(top.ShowAdsType);
    }
    // The references top and below must not be used after this line, since the entry they depend
    // on leaves the stack.
    m_ShowBannerFormList.pop_back();
}

// --- purchases -----------------------------------------------------------------------------------

void PlatformComponentBase::ToPay(int pId, PayCallBack callBack) {
    ToPay(pId, QKPayType::None, std::move(callBack));
}

void PlatformComponentBase::ToPay(int pId, QKPayType payType, PayCallBack callBack) {
    // A new purchase replaces any waiting answer; an empty callback only removes the old one.
    ModelCallBack wrapped;
    // An empty callback is not wrapped, because a wrapper around nothing would look valid to
    // RegisterCallBack and fail when called.
    if (callBack) {
        wrapped = [callBack = std::move(callBack)](const QKModelBase* model) {
            if (model != nullptr) callBack(*static_cast<const QKPayData*>(model));
        };
    }
    // Stored before the bridge call, so an answer that arrives during that call still finds it.
    RegisterCallBack("ToPay", std::move(wrapped));
    Bridge().ToPay(pId, static_cast<int>(payType));
}

void PlatformComponentBase::PaymentReturnData(const std::string& dataStr) {
    // With no purchase waiting, the message is ignored without being parsed.
    if (!HasCallBack("ToPay")) return;
    const auto data = QKPayData::FromJson(dataStr);
    // Unreadable text leaves the callback waiting, so a later readable answer can still complete
    // the purchase.
    if (!data) return;
    if (ModelCallBack callBack = TakeCallBack("ToPay")) callBack(&*data);
}

// Nothing is kept from the list at this level; a subclass that needs the entries overrides this
// method.
void PlatformComponentBase::PaymentDataList(const std::string& dataStr) {
    (void)QKPayList::FromJson(dataStr);
}

// The parsed result is dropped here as well, so acting on a restored purchase is left to an
// override.
void PlatformComponentBase::RecheckReturnData(const std::string& dataStr) {
    (void)QKPayData::FromJson(dataStr);
}

// --- analytics and logs --------------------------------------------------------------------------

std::unique_ptr<PlatformComponentBase::ParamDictionary> PlatformComponentBase::ParamDic() {
    // Hands out a pooled dictionary, or a new one when the pool is empty. The caller owns it and
    // can give it back through RecycleDic.
    if (mParamList.empty()) return std::make_unique<ParamDictionary>();
    std::unique_ptr<ParamDictionary> dic = std::move(mParamList.front());
    mParamList.erase(mParamList.begin());
    return dic;
}

void PlatformComponentBase::RecycleDic(std::unique_ptr<ParamDictionary> dic) {
    // Null is accepted, and a dictionary that finds the pool full is destroyed on return, which
    // keeps the pool within kMaxPooledDictionaries.
    if (dic == nullptr || mParamList.size() >= kMaxPooledDictionaries) return;
    // Cleared before pooling, so the next user does not send keys left from an earlier event.
    dic->clear();
    mParamList.push_back(std::move(dic));
}

// The ordered JSON type keeps the keys in the order in which the dictionary is walked. Values are
// written as strings, numbers included.
std::string PlatformComponentBase::ToJson(const ParamDictionary& dic) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [key, value] : dic) j[key] = value;
    return NativeJson::Dump(j);
}

void PlatformComponentBase::SendEvent(const std::string& eventName, ParamDictionary* param,
                                      bool isShuShu) {
    // The mark is written into the caller's own dictionary and stays there after the call. Without
    // a dictionary there is no place for it, and isShuShu has no effect.
    if (param != nullptr && isShuShu) (*param)["ShuShu"] = "true";
    // An absent and an empty dictionary are treated alike: the event goes out with empty text
    // instead of an empty JSON object.
    if (param == nullptr || param->empty()) {
        Bridge().OnEventCount(eventName, "");
        return;
    }
    Bridge().OnEventCount(eventName, ToJson(*param));
}

void PlatformComponentBase::SendEvent(const std::string& eventName, const std::string& jsonParam) {
    Bridge().OnEventCount(eventName, jsonParam);
}

void PlatformComponentBase::OnEventUserProperty(const std::string& eventName,
                                                ParamDictionary* param) {
    // Only a null dictionary gives empty text here; an empty one is still turned into JSON, unlike
    // in SendEvent.
    Bridge().OnEventUserProperty(eventName, param == nullptr ? std::string() : ToJson(*param));
}

void PlatformComponentBase::OnUserProperty(const std::string& eventName, ParamDictionary* param) {
    Bridge().OnUserProperty(eventName, param == nullptr ? std::string() : ToJson(*param));
}

void PlatformComponentBase::ShuShuEvent(const std::string& eventName,
                                        const std::string& paramJson) {
    Bridge().ShuShuEvent(eventName, paramJson);
}
void PlatformComponentBase::ShuShuPublicEvent(const std::string& paramJson) {
    Bridge().ShuShuPublicEvent(paramJson);
}
void PlatformComponentBase::ShuShuActionPublicEvent(const std::string& paramJson) {
    Bridge().ShuShuActionPublicEvent(paramJson);
}
void PlatformComponentBase::ShuShuUserProperties(const std::string& paramJson) {
    Bridge().ShuShuUserProperties(paramJson);
}
void PlatformComponentBase::SendGameWinNum(int num) {
    Bridge().SendGameWinNum(num);
}

void PlatformComponentBase::OnProcessAction(const std::string& status, const std::string& p1,
                                            const std::string& p2, const std::string& p3,
                                            float score) {
    Bridge().OnProcessAction(status, p1, p2, p3, score);
}

void PlatformComponentBase::OnResourceAction(int resourceType, const std::string& currency,
                                             float amount, const std::string& itemType,
                                             const std::string& itemId) {
    Bridge().OnResourceAction(resourceType, currency, amount, itemType, itemId);
}

// Sent as a custom action; CustomMethod leaves this action out of the debug log.
void PlatformComponentBase::LogNormal(const std::string& param) {
    CustomMethod(Action::LogNormal, param);
}
void PlatformComponentBase::LogPerfStart(const std::string& param) {
    CustomMethod(Action::LogPerfStart, param);
}
void PlatformComponentBase::LogPerfStop(const std::string& param) {
    CustomMethod(Action::LogPerfStop, param);
}

// --- device and application ----------------------------------------------------------------------

void PlatformComponentBase::InitSdk(int type) {
    // Only the first call reaches the bridge, so a later call with another type has no effect.
    if (isInit) return;
    isInit = true;
    Bridge().InitSdk(type);
}

void PlatformComponentBase::Vibrate(int time) {
    Bridge().Vibrate(time);
}
// The connection may have changed while the game was in the background, so the state is read
// again.
void PlatformComponentBase::EnterForeground() {
    UpdateNetWork();
}
void PlatformComponentBase::HideLogo() {
    Bridge().HideLogo();
}
bool PlatformComponentBase::IsIphoneX() {
    return Bridge().IsIphoneX();
}
void PlatformComponentBase::CheckVersion() {
    Bridge().CheckVersion();
}
std::string PlatformComponentBase::GetChannel() {
    return Bridge().GetChannel();
}
bool PlatformComponentBase::IsIpad() {
    return IsIpadModel(DeviceModel());
}
int PlatformComponentBase::GetVersionCode() {
    return Bridge().GetVersionCode();
}
void PlatformComponentBase::ExitGame() {
    Bridge().ExitGame();
}
void PlatformComponentBase::Rate(int star) {
    Bridge().Rate(star);
}
void PlatformComponentBase::CopyToClipboard(const std::string& input) {
    Bridge().CopyToClipboard(input);
}
void PlatformComponentBase::DownloadApp(const std::string& url) {
    Bridge().DownloadApp(url);
}
void PlatformComponentBase::ToShare(const std::string& title, const std::string& content,
                                    const std::string& url) {
    Bridge().ToShare(title, content, url);
}
std::string PlatformComponentBase::GetIDFVAndUA() {
    return Bridge().GetIDFVAndUA();
}
void PlatformComponentBase::OpenPrivateService(const std::string& typeStr) {
    Bridge().OpenPrivateService(typeStr);
}

// A model source set in s_DeviceModel takes precedence. Without one the answer is "PC", which
// IsIpadModel does not take for a tablet.
std::string PlatformComponentBase::DeviceModel() {
    return s_DeviceModel ? s_DeviceModel() : std::string("PC");
}

// Compares the first three letters, ignoring case and outer blanks: "iPad13,4" becomes "ipad13,4"
// and gives true, "iPhone14,2" gives false, and so does an empty model.
bool PlatformComponentBase::IsIpadModel(const std::string& model) {
    std::string lower = QKString::Trim(model);
    // The cast to unsigned char is required, because tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.starts_with("iph")) return false;
    return lower.starts_with("ipa");
}

// --- native actions ------------------------------------------------------------------------------

void PlatformComponentBase::CustomMethod(const std::string& eventName,
                                         const std::string& paramJoson) {
    // Actions whose name contains the LogNormal name are not echoed to the debug log, so a
    // forwarded log line does not produce another one.
    if (eventName.find(Action::LogNormal) == std::string::npos) {
        QKDebug::LogD("CustomMethod eventName: {0} , param:  {1}", eventName, paramJoson);
    }
    Bridge().CustomMethod(eventName, paramJoson);
}

void PlatformComponentBase::CustomMethod(const std::string& eventName,
                                         std::unique_ptr<ParamDictionary> param) {
    // The text must be made before RecycleDic, which clears the dictionary. A null dictionary
    // gives empty text.
    const std::string json = param ? ToJson(*param) : std::string();
    RecycleDic(std::move(param));
    CustomMethod(eventName, json);
}

std::string PlatformComponentBase::CustomMethodByString(const std::string& eventName,
                                                        const std::string& paramJoson) {
    QKDebug::LogD("CustomMethodByString call eventName: {0} , paramJoson:  {1}", eventName,
                  paramJoson);
    // The answer comes back directly from the call, so no callback is stored for it.
    std::string answer = Bridge().CustomMethodByString(eventName, paramJoson);
    QKDebug::LogD("CustomMethodByString retString: {0}", answer);
    return answer;
}

std::string PlatformComponentBase::CustomMethodByString(const std::string& eventName,
                                                        std::unique_ptr<ParamDictionary> param) {
    // Uses the same order as the CustomMethod overload: serialize first, then give the dictionary
    // back to the pool.
    const std::string json = param ? ToJson(*param) : std::string();
    RecycleDic(std::move(param));
    return CustomMethodByString(eventName, json);
}

std::string PlatformComponentBase::MakeCallBackName(const std::string& actionName) {
    // Ticks alone repeat when two calls fall in the same clock step; the counter never does.
    const std::int64_t ticks =
        DateTime::UnixEpochTicks + NowMillis() * DateTime::TicksPerMillisecond;
    // The counter is raised before use: after six names, action "A" gives "A_", the ticks, and
    // "_7". Two requests for the same action therefore wait under different names.
    return QKString::Format("{0}_{1}_{2}", actionName, ticks, ++m_CallBackCounter);
}

// Returns the name under which the answer is awaited. A name given by the caller is used as it is,
// so reusing one that still waits replaces its callback; an empty name gets a generated one.
std::string PlatformComponentBase::CustomMethodByCallBack(const std::string& eventName,
                                                          ParamDictionary params,
                                                          const std::string& callBackName,
                                                          CustomCallBack callBack) {
    const std::string name = callBackName.empty() ? MakeCallBackName(eventName) : callBackName;
    // The native side has to send this name back for DoCustomCallBack to find the callback; a
    // value the caller put under the same key is overwritten.
    params["callBackName"] = name;
    // Registered before the call goes out, so an immediate answer is not dropped as unknown.
    AddCustomCallBack(name, std::move(callBack));
    CustomMethod(eventName, ToJson(params));
    return name;
}

// nameAction changes only the prefix of the generated callback name; the action sent to the native
// side is still actionName.
void PlatformComponentBase::SendAsync(const std::string& actionName, ParamDictionary params,
                                      CustomCallBack callback, const std::string& nameAction) {
    CustomMethodByCallBack(actionName, std::move(params),
                           MakeCallBackName(nameAction.empty() ? actionName : nameAction),
                           std::move(callback));
}

void PlatformComponentBase::AddCustomCallBack(const std::string& registerName,
                                              CustomCallBack callBack) {
    // An empty callback is ignored and removes nothing, unlike in RegisterCallBack. An answer to
    // such a request is later logged and dropped.
    if (!callBack) return;
    mCustomCallBacks[registerName] = std::move(callBack);
}

// Finds the callback by the name inside the message and passes it the full original text, so the
// receiver parses the other fields itself.
void PlatformComponentBase::DoCustomCallBack(const std::string& data) {
    const auto object = NativeJson::ParseObject(data, "PlatformCallBack");
    if (!object) return;
    std::string name;
    if (!NativeJson::Read(*object, "callBackName", name) || name.empty()) {
        // At most 200 characters of the message are logged, which keeps a large payload out of the
        // log.
        engine::Log::Warning("PlatformCallBack ignored, it names no callBackName: " +
                             data.substr(0, 200));
        return;
    }
    QKDebug::LogD("DoCustomCallBack callBackName: {0}, data: {1}", name, data);
    const auto it = mCustomCallBacks.find(name);
    // A second answer under the same name ends here, because the first one removed the entry.
    if (it == mCustomCallBacks.end()) {
        engine::Log::Warning("PlatformCallBack for '" + name +
                             "' has no waiting callback; dropped");
        return;
    }
    // Taken out of the map before it runs, so the callback may start a new request and change the
    // map without disturbing this call.
    CustomCallBack callBack = std::move(it->second);
    mCustomCallBacks.erase(it);
    callBack(data);
}

void PlatformComponentBase::GotoReview(int star) {
    CustomMethod(Action::GotoReview, std::to_string(star));
}
void PlatformComponentBase::PrivacyPolicy() {
    CustomMethod(Action::PrivacyPolicy, "privacy");
}
// Uses the same action as PrivacyPolicy, but through the call that returns text.
std::string PlatformComponentBase::GetPrivacyPolicyUrl() {
    return CustomMethodByString(Action::PrivacyPolicy, "privacy");
}
void PlatformComponentBase::OpenSubscribeUrl() {
    CustomMethod(Action::PrivacyPolicy, "subscribe");
}
std::string PlatformComponentBase::GetSubscribeUrl() {
    return CustomMethodByString(Action::PrivacyPolicy, "subscribe");
}
void PlatformComponentBase::CMPPolicyRequest() {
    CustomMethod(Action::CMPPolicy, "request");
}
void PlatformComponentBase::CMPPolicyReset() {
    CustomMethod(Action::CMPPolicy, "reset");
}
std::string PlatformComponentBase::CMPPolicyStatus() {
    return CustomMethodByString(Action::CMPPolicy, "consentStatus");
}
void PlatformComponentBase::CMPPolicy(const std::string& param) {
    CustomMethod(Action::CMPPolicy, param);
}
void PlatformComponentBase::SetAdBlockingStatus(bool isAdBlocking) {
    // The flag travels as lower-case text here, while ShowSplashStatus sends "True" and "False";
    // keep each spelling, since the receiver sees the exact text.
    CustomMethod(Action::AdBlocking, isAdBlocking ? "true" : "false");
}
void PlatformComponentBase::ShowSplashStatus(bool isShow) {
    CustomMethod("ShowSplashStatus", isShow ? "True" : "False");
}
std::string PlatformComponentBase::GetDeviceLevel() {
    return CustomMethodByString(Action::GetDeviceLevel, "");
}

bool PlatformComponentBase::JoinQQGroup(const std::string& key) {
    // Blanks and letter case are removed before the comparison, so " True" counts as true; any
    // other answer, an empty one included, means false.
    std::string answer = QKString::Trim(CustomMethodByString(Action::JoinQQGroup, key));
    for (char& c : answer) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return answer == "true";
}

void PlatformComponentBase::LocalNotification(const std::string& title, const std::string& content,
                                              std::int64_t time, const std::string& btnTitle) {
    nlohmann::ordered_json j;
    j["type"] = "PushContent";
    j["title"] = title;
    j["content"] = content;
    // The time is sent as a string and passed through unchanged, so the caller must already use
    // the unit the receiver expects.
    j["time_long"] = std::to_string(time);
    // The key is left out when there is no button title, so the receiver sees a missing field and
    // not an empty one.
    if (!btnTitle.empty()) j["btnTitle"] = btnTitle;
    CustomMethod(Action::LocalNotification, NativeJson::Dump(j));
}

void PlatformComponentBase::ShowSavedGamesUI() {
    CustomMethod(Action::ShowSavedGamesUI, "");
}

void PlatformComponentBase::SubmitScore(int type, std::int64_t score,
                                        const std::string& leaderBoardId) {
    (void)leaderBoardId;
    // Sent without a callback name, so no result comes back to the caller; SubmitScoreByCallBack
    // is the form to use when one is needed.
    auto dic = ParamDic();
    (*dic)["type_int"] = std::to_string(type);
    (*dic)["score_long"] = std::to_string(score);
    CustomMethod(Action::SubmitScore, std::move(dic));
}

void PlatformComponentBase::LeaderboardsData(int type) {
    auto dic = ParamDic();
    (*dic)["type_int"] = std::to_string(type);
    CustomMethod(Action::LeaderboardScores, std::move(dic));
}

void PlatformComponentBase::LoadTopScores(int type, const std::string& timeSpan,
                                          const std::string& collection, int maxResults,
                                          bool forceReload, CustomCallBack callback) {
    // Numbers and flags travel as text, and their keys end in the value's type, such as
    // maxResults_int. The same endings are used by the other score requests.
    SendAsync(Action::LoadTopScores,
              {{"type_int", std::to_string(type)},
               {"timeSpan", timeSpan},
               {"collection", collection},
               {"maxResults_int", std::to_string(maxResults)},
               {"forceReload_boolean", QKString::ToText(forceReload)}},
              std::move(callback));
}

void PlatformComponentBase::SubmitScoreByCallBack(int type, std::int64_t score,
                                                  CustomCallBack callback) {
    // Sends the same action as SubmitScore; the callBackName that SendAsync adds is what lets the
    // result find its way back.
    SendAsync(Action::SubmitScore,
              {{"type_int", std::to_string(type)}, {"score_long", std::to_string(score)}},
              std::move(callback));
}

void PlatformComponentBase::LoadCurrentPlayerScore(int type, const std::string& timeSpan,
                                                   const std::string& collection,
                                                   CustomCallBack callback) {
    SendAsync(
        Action::LoadCurrentPlayerScore,
        {{"type_int", std::to_string(type)}, {"timeSpan", timeSpan}, {"collection", collection}},
        std::move(callback));
}

void PlatformComponentBase::LoadPlayerCenteredScores(int type, const std::string& timeSpan,
                                                     const std::string& collection, int maxResults,
                                                     bool forceReload, CustomCallBack callback) {
    SendAsync(Action::LoadPlayerCenteredScores,
              {{"type_int", std::to_string(type)},
               {"timeSpan", timeSpan},
               {"collection", collection},
               {"maxResults_int", std::to_string(maxResults)},
               {"forceReload_boolean", QKString::ToText(forceReload)}},
              std::move(callback));
}

void PlatformComponentBase::GetLeaderboardPlayIcon(const std::string& playerId,
                                                   CustomCallBack callback) {
    SendAsync(Action::GetLeaderboardPlayIcon, {{"playerId", playerId}}, std::move(callback));
}

void PlatformComponentBase::WriteSnapshot(const std::string& saveData, CustomCallBack callback) {
    SendAsync(Action::WriteSnapshot, {{"saveData", saveData}}, std::move(callback));
}

void PlatformComponentBase::ResolvedSnapshot(bool isSaveConflict, CustomCallBack callback) {
    // The last argument makes the generated callback name start with the WriteSnapshot action,
    // although the action sent is ResolvedSnapshot.
    SendAsync(Action::ResolvedSnapshot,
              {{"isSaveConflict_boolean", QKString::ToText(isSaveConflict)}}, std::move(callback),
              Action::WriteSnapshot);
}

void PlatformComponentBase::LoadSnapshot(const std::string& saveName) {
    auto dic = ParamDic();
    (*dic)["saveName"] = saveName;
    // No callback name goes with this request. Snapshot data reaches the game through the
    // OnGetSnapshot messages handled below.
    CustomMethod(Action::LoadSnapshot, std::move(dic));
}

void PlatformComponentBase::OnGetSnapshot(const std::string& json) {
    // The text is handed on unread; any parsing is up to the save service.
    GPSaveGameService::Instance().OnGetSnapshot(json);
}

void PlatformComponentBase::OnGetMultipleSnapshots(const std::string& json) {
    GPSaveGameService::Instance().OnGetMultipleSnapshots(json);
}

// --- login ---------------------------------------------------------------------------------------

void PlatformComponentBase::Login(LoginCallBack action, int type) {
    // The first waiting callback is kept: a second login before the answer reaches the bridge, but
    // its callback is dropped. ToPay does the opposite and replaces the old one.
    if (action && !HasCallBack("Login")) {
        RegisterCallBack("Login", [action = std::move(action)](const QKModelBase* model) {
            // The model may be null, which means the login gave no data, so the action has to test
            // the pointer before using it.
            action(static_cast<const NetLoginData*>(model));
        });
    }
    Bridge().Login(type);
}

bool PlatformComponentBase::IsVisitor() {
    return Bridge().IsVisitor();
}
void PlatformComponentBase::OnLoginOut() {
    Bridge().OnLoginOut();
}

void PlatformComponentBase::LoginData(const std::string& data) {
    std::optional<NetLoginData> login;
    // Empty text and text that does not parse both leave login without a value, which is treated
    // as not logged in.
    if (!data.empty()) login = NetLoginData::FromJson(data);
    if (login) login->mState = CallBackStatus::CALL_SUCCESS;
    // Updated before the callback runs, so the callback can already read the new login state. The
    // pointer it gets refers to a local value and must not be kept.
    IsGPLogin = login.has_value();
    if (ModelCallBack callBack = TakeCallBack("Login")) callBack(login ? &*login : nullptr);
}

// --- remote configuration ------------------------------------------------------------------------

void PlatformComponentBase::FireBaseRemoteConfigData(const std::string& dataStr) {
    // The map exists from the first message on, even if that message turns out to be unreadable.
    if (!mConfigData) mConfigData.emplace();
    QKDebug::LogI("{0}-{1}", "RemoteConfig", dataStr);
    nlohmann::json parsed;
    std::string error;
    // A message that is not a JSON array is dropped as a whole, and the values received earlier
    // stay in force.
    if (!engine::JsonRead::Parse(dataStr, parsed, error) || !parsed.is_array()) {
        engine::Log::Warning("RemoteConfig ignored, not a JSON array" +
                             (error.empty() ? std::string() : " (" + error + ")"));
        return;
    }
    for (const auto& element : parsed) {
        // Elements that do not give a valid entry are skipped. For a repeated key the last one
        // wins, and keys missing from this message keep their earlier values.
        if (auto entry = FBCData::FromObject(element)) {
            // The key is copied first because the entry that holds it is moved into the map on the
            // next line.
            std::string key = entry->mKey;
            mConfigData->insert_or_assign(std::move(key), std::move(*entry));
        }
    }
}

// Returns null before any configuration has arrived and for an unknown key. The component keeps
// ownership, so the pointer should be used at once and not stored.
FBCData* PlatformComponentBase::GetFBCData(const std::string& key) {
    if (!mConfigData) return nullptr;
    const auto it = mConfigData->find(key);
    return it == mConfigData->end() ? nullptr : &it->second;
}

int PlatformComponentBase::GetConfigInt(const std::string& key) {
    FBCData* data = GetFBCData(key);
    // A missing key gives 0, which the caller cannot tell from a configured 0; use GetFBCData
    // where the difference matters. The other typed getters work the same way.
    return data ? data->GetInt() : 0;
}

std::int64_t PlatformComponentBase::GetConfigLong(const std::string& key) {
    FBCData* data = GetFBCData(key);
    return data ? data->GetLong() : 0;
}

int PlatformComponentBase::GetConfigOldLong(const std::string& key) {
    FBCData* data = GetFBCData(key);
    return data ? data->GetOldLong() : 0;
}

double PlatformComponentBase::GetConfigDouble(const std::string& key) {
    FBCData* data = GetFBCData(key);
    return data ? data->GetDouble() : 0.0;
}

bool PlatformComponentBase::GetConfigBool(const std::string& key) {
    FBCData* data = GetFBCData(key);
    return data ? data->GetBool() : false;
}

std::string PlatformComponentBase::GetConfigStr(const std::string& key) {
    FBCData* data = GetFBCData(key);
    return data ? data->mValue : std::string();
}

std::string PlatformComponentBase::GetConfigJson(const std::string& key) {
    // The text is returned as received, without checking that it is JSON.
    return GetConfigStr(key);
}

// --- network state -------------------------------------------------------------------------------

EnumNetWorkState PlatformComponentBase::GetNetWorkState() const {
    // Reads the connection at this moment, from the replaceable source if one is set. It does not
    // touch m_NetWorkState, which also takes probe results into account.
    return s_Reachability ? s_Reachability() : DeviceReachability::Current();
}

// Uses the stored state, so it is false after a failed probe even while the device itself reports
// Wi-Fi.
bool PlatformComponentBase::GetNetWorkIsOpen() const {
    return m_NetWorkState == EnumNetWorkState::Wifi || m_NetWorkState == EnumNetWorkState::Mobile;
}

void PlatformComponentBase::SetNetworkCheck(NetCheckStart start, NetCheckStop stop) {
    // Set both functions before the first probe; a stop function that matches the start function
    // is needed to end a probe early.
    m_NetCheckStart = std::move(start);
    m_NetCheckStop = std::move(stop);
}

void PlatformComponentBase::RecoveryCheckNetWork() {
    UpdateNetWork();
}

// Brings the stored state in line with the device and decides whether to probe. Having a
// connection does not prove that the game can reach the network, so a probe can lower the state to
// AloneAPPNotNet.
void PlatformComponentBase::UpdateNetWork() {
    m_NetStateKnown = true;
    const EnumNetWorkState current = GetNetWorkState();
    // After a failed probe the device's report alone is not believed. The state stays
    // AloneAPPNotNet until a probe succeeds or the connection is lost altogether.
    if (m_NetWorkState == EnumNetWorkState::AloneAPPNotNet) {
        if (current == EnumNetWorkState::No) {
            m_NetWorkState = EnumNetWorkState::No;
            StopNetCheck();
            return;
        }
        StartNetCheck();
        return;
    }
    // Taken over before the probe answers, so the network counts as open in the meantime.
    m_NetWorkState = current;
    // Probing without a connection is pointless, so one still running is stopped.
    if (current == EnumNetWorkState::No) {
        StopNetCheck();
        return;
    }
    // From a normal state the probe runs only if the configuration asks for it; without a
    // configuration the device's report stands.
    if (GameEntryBase::HasQKConfig() && GameEntryBase::QKConfig().CustomBool("OpenCheckNet"))
        StartNetCheck();
}

void PlatformComponentBase::StopNetCheck() {
    // The stop function is called only for a probe that is running, which makes repeated calls
    // harmless, for example from Shutdown and then the destructor.
    if (m_NetCheckRunning && m_NetCheckStop) m_NetCheckStop();
    m_NetCheckRunning = false;
}

void PlatformComponentBase::StartNetCheck() {
    // At most one probe runs at a time; a request made meanwhile relies on the answer already on
    // its way.
    if (m_NetCheckRunning) return;
    if (!m_NetCheckStart) {
        engine::Log::Warning("No network-check service is wired; the reachability test is skipped");
        return;
    }
    // Set before the start call, because a service that answers at once clears it inside that
    // call; setting it afterwards would block later probes.
    m_NetCheckRunning = true;
    m_NetCheckStart([this](bool ok) {
        m_NetCheckRunning = false;
        OnNetCheckAnswer(ok);
    });
}

void PlatformComponentBase::OnNetCheckAnswer(bool ok) {
    if (ok) {
        // Read anew, since the connection may have changed from Wi-Fi to mobile, or gone, while
        // the probe was running.
        m_NetWorkState = GetNetWorkState();
        // A success ends the run of failures: the next outage gets its full ten re-checks.
        mAloneNotNetCheckCount = 0;
        m_NetRecheckTimer.Cancel();
        return;
    }
    m_NetWorkState = EnumNetWorkState::AloneAPPNotNet;
    ++mAloneNotNetCheckCount;
    // Once the count reaches kMaxNetCheckFailures no further timer is set. A later UpdateNetWork,
    // such as the one on returning to the foreground, can still start a probe.
    if (mAloneNotNetCheckCount >= kMaxNetCheckFailures) return;
    // The timer goes through UpdateNetWork and not straight to the probe, so a connection lost in
    // the meantime is noticed and no probe is started for it.
    RunOnTimer(kNetRecheckSeconds, m_NetRecheckTimer, [this] { UpdateNetWork(); });
}

// --- background simulation -----------------------------------------------------------------------

void PlatformComponentBase::SimulateBackgroundAction(const std::string& dataStr) {
    QKDebug::Log("SimulateBackgroundAction" + dataStr);
    framework::SoundComponent* sound =
        GameEntryBase::HasCore() ? GameEntryBase::Core().GetComponent<framework::SoundComponent>()
                                 : nullptr;
    BaseComponent* base =
        GameEntryBase::HasCore() ? GameEntryBase::Core().GetComponent<BaseComponent>() : nullptr;
    // Gives null when there is no sound component, so a group that is missing is skipped and the
    // rest still applies.
    const auto group = [sound](const char* name) {
        return sound ? sound->GetSoundGroup(name) : nullptr;
    };
    if (dataStr == "1") {
        // Entering twice must not save the silenced volumes over the real ones.
        if (m_SimulatedBackground) return;
        m_SimulatedBackground = true;
        if (auto* music = group("Music")) {
            // The volume is saved before it is set to zero, since it could not be recovered
            // afterwards.
            _MusicVolume = music->Volume();
            music->SetVolume(0.0f);
        }
        if (auto* effects = group("Sound")) {
            _SoundVolume = effects->Volume();
            effects->SetVolume(0.0f);
        }
        if (base != nullptr) {
            // The current speed is saved instead of assuming 1, so a game that was already slowed
            // or paused returns to that same speed.
            m_GameSpeedBeforeBackground = base->GameSpeed();
            base->SetGameSpeed(0.0f);
        }
        return;
    }
    // Leaving without having entered does nothing; otherwise values that were not saved for this
    // pause would overwrite the current volumes and speed.
    if (!m_SimulatedBackground) return;
    m_SimulatedBackground = false;
    if (auto* music = group("Music")) music->SetVolume(_MusicVolume);
    if (auto* effects = group("Sound")) effects->SetVolume(_SoundVolume);
    if (base != nullptr) base->SetGameSpeed(m_GameSpeedBeforeBackground);
}

}  // namespace game
