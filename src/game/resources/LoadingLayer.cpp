/*
 * Runs the loading bar as a small state machine. Start subscribes to the event system; the
 * handlers mostly just change m_Routine, and LateUpdate moves the bar according to it, Opening
 * creeping to about 0.9 and Closing filling it up. When the bar is full, StepClosing runs the
 * continuation that came with the finish event, unsubscribes and hides the node. The handlers
 * capture `this`, so they must be unsubscribed before the layer goes away; OnDisable, Close and
 * StepClosing each see to that.
 */
#include "game/resources/LoadingLayer.h"

#include "game/app/ProcedureCheckVersion.h"

#include <cmath>
#include <cstdint>
#include <exception>

#include "engine/App.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "framework/EventSystem.h"
#include "framework/LocalizationComponent.h"
#include "framework/OpenUIFormFailureEventArgs.h"
#include "framework/OpenUIFormSuccessEventArgs.h"
#include "framework/SettingComponent.h"
#include "framework/UIForm.h"
#include "game/app/GameEntry.h"
#include "game/app/Procedures.h"
#include "game/app/UpdateResourceEventArgs.h"
#include "game/data/AssetUtility.h"
#include "game/data/QKConfigComponent.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/platform/PlatformComponent.h"
#include "game/player/PlayerService.h"
#include "game/player/StatisticsService.h"
#include "game/ui/UIFormId.h"
#include "game/util/QKTimeUtils.h"

namespace game {
namespace {

// Together with `this` these numbers identify a subscription, so Unsubscribe has to pass the same
// pairs that Start used.
constexpr std::uintptr_t kLoadingHandler = 1;
constexpr std::uintptr_t kFormOpened = 2;
constexpr std::uintptr_t kFormFailed = 3;

// Forms that tell the player of a failure; the loading screen must not cover them.
constexpr UIFormId kFailureForms[] = {UIFormId::LoadErrorForm, UIFormId::NetErrorForm,
                                      UIFormId::MessageForm};

// Cuts an asset path down to the name that is compared with ToString of a form id:
// "UI/Forms/NetErrorForm.prefab" gives "NetErrorForm". The cut is at the first dot of the file
// name, so several extensions go at once.
std::string FormName(const std::string& assetPath) {
    const std::size_t slash = assetPath.find_last_of('/');
    std::string name = slash == std::string::npos ? assetPath : assetPath.substr(slash + 1);
    const std::size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Languages whose numbers are written "1 234,56" (space groups) or "1.234,56" (dot groups).
constexpr const char* kSpaceGroups[] = {"ru", "uk", "be", "fr", "pl", "cs", "sk", "bg", "fi",
                                        "sv", "nb", "no", "lt", "lv", "et", "hu", "kk"};
constexpr const char* kDotGroups[] = {"de", "es", "it", "nl", "pt", "id", "tr",
                                      "da", "el", "ro", "hr", "sr", "sl", "vi"};

// The array length is deduced, so lists of different sizes need no end marker. The comparison is
// exact, with case.
template <std::size_t N>
bool Contains(const char* const (&list)[N], const std::string& language) {
    for (const char* entry : list) {
        if (language == entry) return true;
    }
    return false;
}

}  // namespace

LoadingLayer::NumberFormat LoadingLayer::NumberFormat::ForLocale(const std::string& locale) {
    // "ru_RU" and "ru-RU" both give "ru". Without a separator find_first_of returns npos and
    // substr keeps the whole name.
    const std::string language = locale.substr(0, locale.find_first_of("_-"));
    // The group sign is a no-break space, so a number is not split over two lines. Languages in
    // neither list get the default signs, "1,234.56".
    if (Contains(kSpaceGroups, language)) return {",", "\u00A0"};
    if (Contains(kDotGroups, language)) return {",", "."};
    return {};
}

// Works on integers to keep the digits exact after one rounding: 1234.5 with 2 decimals becomes
// 123450 units, split by 100 into "1234" and "50", giving "1,234.50". `decimals` must not be
// negative, because the divisor would then become 0.
std::string LoadingLayer::FormatNumber(double value, int decimals, const NumberFormat& format) {
    const double scale = std::pow(10.0, decimals);
    const bool negative = value < 0;
    // Whole units of the last digit, rounded half away from zero as the "N" formats do.
    const auto units = static_cast<std::uint64_t>(std::llround(std::fabs(value) * scale));
    const auto divisor = static_cast<std::uint64_t>(scale);
    const std::string whole = std::to_string(units / divisor);
    // A value that rounds to zero gets no minus sign: -0.001 with 2 decimals is "0.00".
    std::string text = negative && units != 0 ? "-" : "";
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A separator goes in wherever the number of digits still to come is a multiple of three;
        // for "1234" that is before the 2.
        if (i > 0 && (whole.size() - i) % 3 == 0) text += format.group;
        text += whole[i];
    }
    if (decimals <= 0) return text;
    std::string fraction = std::to_string(units % divisor);
    // Restores the leading zeros lost by to_string: for 7.05 the remainder 5 becomes "05". The
    // remainder has at most `decimals` digits, so the count can't go below zero.
    fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
    return text + format.decimal + fraction;
}

void LoadingLayer::SetResourceVersionSource(std::function<std::string()> source) {
    // An empty function brings back the version check's own value, as UpdateVersion tests this
    // before calling it.
    s_ResVersion = std::move(source);
}

float LoadingLayer::Fill() const {
    // A missing slider reads as 0, so StepClosing relies on a bound one to reach 1 and finish.
    return LoadSlider != nullptr ? LoadSlider->FillAmount() : 0.0f;
}

void LoadingLayer::SetFill(float fill) {
    if (LoadSlider != nullptr) LoadSlider->SetFillAmount(fill);
}

void LoadingLayer::Start() {
    if (Canvas != nullptr) {
        Canvas->SetOverrideSorting(true);
        Canvas->SetSortingOrder(SortingOrder);
    }
    const auto locales = engine::App::PreferredLocales();
    if (!locales.empty()) Format = NumberFormat::ForLocale(locales.front());
    // Without the core there are no events to listen to; m_Subscribed then stays false and
    // Unsubscribe has nothing to do.
    if (GameEntry::HasCore()) {
        GameEntry::Event().Subscribe(
            UpdateResourceEventArgs::EventId, {this, kLoadingHandler},
            [this](const void*, const framework::GameEventArgs& e) { OnEventHandle(e); });
        GameEntry::Event().Subscribe(
            framework::OpenUIFormSuccessEventArgs::EventId, {this, kFormOpened},
            [this](const void*, const framework::GameEventArgs& e) { OnFormOpened(e); });
        GameEntry::Event().Subscribe(
            framework::OpenUIFormFailureEventArgs::EventId, {this, kFormFailed},
            [this](const void*, const framework::GameEventArgs& e) { OnFormFailed(e); });
        m_Subscribed = true;
        if (GameEntry::HasQKConfig())
            GameEntry::Setting().SetInt("CodeVersion", GameEntry::QKConfig().CodeVersion);
    }
    if (TipText != nullptr) TipText->SetText("");
    // Until the first tip the panel says that the game is loading.
    if (Tips != nullptr && Tips->GetText().empty() && GameEntry::HasLocalization()) {
        Tips->SetText(GameEntry::Localization().GetString("LoadTips0"));
    }
    loadTime = 0.0f;
    SetFill(0.0f);
    StatisticsService::Instance().OnEvent("Start_Loading");
    UpdateVersion();
}

void LoadingLayer::OnDisable() {
    Unsubscribe();
}

void LoadingLayer::Unsubscribe() {
    if (!m_Subscribed) return;
    // Cleared first, so that a second call, for example from OnDisable after Close, does nothing.
    m_Subscribed = false;
    // The core is asked for again because it may already be gone when the layer is disabled.
    if (!GameEntry::HasCore()) return;
    auto& events = GameEntry::Event();
    events.Unsubscribe(UpdateResourceEventArgs::EventId, {this, kLoadingHandler});
    events.Unsubscribe(framework::OpenUIFormSuccessEventArgs::EventId, {this, kFormOpened});
    events.Unsubscribe(framework::OpenUIFormFailureEventArgs::EventId, {this, kFormFailed});
}

void LoadingLayer::OnFormOpened(const framework::GameEventArgs& e) {
    // The cast rests on this handler being subscribed under the id of exactly this event type.
    const auto& args = static_cast<const framework::OpenUIFormSuccessEventArgs&>(e);
    if (args.Form == nullptr) return;
    const std::string name = FormName(args.Form->UIFormAssetName());
    for (const UIFormId id : kFailureForms) {
        if (name != ToString(id)) continue;
        engine::Log::Info("Loading: the " + name + " needs the player; the loading screen steps behind it.");
        StepBehindForms();
        return;
    }
}

void LoadingLayer::StepBehindForms() {
    // The art stays as the backdrop of the form; the bar and its percentage go, since
    // loading waits for the player. A later end of loading still closes the layer.
    if (Canvas != nullptr) Canvas->SetSortingOrder(BackdropSortingOrder);
    if (LoadNode != nullptr) LoadNode->SetActive(false);
    if (TipText != nullptr) TipText->GetNode().SetActive(false);
    // Only the creep is stopped. A Closing routine goes on, so its continuation still runs.
    if (m_Routine == Routine::Opening) m_Routine = Routine::None;
}

void LoadingLayer::OnFormFailed(const framework::GameEventArgs& e) {
    const auto& args = static_cast<const framework::OpenUIFormFailureEventArgs&>(e);
    // The first screen cannot come: the player learns why instead of watching the bar.
    engine::Log::Error("Loading: the screen '" + args.UIFormAssetName +
                       "' could not be opened: " + args.ErrorMessage);
    // The prompt is given the retry: it starts the game again through ProcedureMain. The function
    // is tested first, since calling an empty std::function throws.
    ProcedurePreload::ShowLoadFailurePrompt([] {
        if (ProcedureMain::StartGame()) ProcedureMain::StartGame()();
    });
}

void LoadingLayer::OnEventHandle(const framework::GameEventArgs& e) {
    // The exact type is checked before the cast below, which makes no check of its own.
    if (typeid(e) != typeid(UpdateResourceEventArgs)) return;
    const auto& args = static_cast<const UpdateResourceEventArgs&>(e);
    switch (args.EventType) {
        case UpdateResourceEventType::LoadResource:
            OnLoadResource();
            break;
        case UpdateResourceEventType::LoadResourceFinish:
            OnLoadResourceFinish(args.UserData);
            break;
        case UpdateResourceEventType::CloseLoading:
            Close();
            break;
        default:
            break;  // the version check's and the resource update's steps show nothing here
    }
}

void LoadingLayer::OnLoadResource() {
    mCanShowTipsText = true;
    RefreshTips();
    // The closing fill owns the bar once loading has finished.
    if (m_Routine != Routine::Closing) m_Routine = Routine::Opening;
    // Written again here, so the line picks up a resource version that has changed since Start.
    UpdateVersion();
}

void LoadingLayer::OnLoadResourceFinish(const std::any& userData) {
    ++mLoadCount;
    // From a start of 0 the first event passes with a count of 1; from -1 the first only reaches 0
    // and the second passes. Events that arrive during the closing fill are dropped, so the first
    // continuation is kept.
    if (mLoadCount <= 0 || m_Routine == Routine::Closing) return;
    // The pointer form of any_cast gives null for another or empty payload instead of throwing;
    // loading then ends without a continuation.
    if (const auto* action = std::any_cast<std::function<void()>>(&userData)) m_OnFinish = *action;
    m_Routine = Routine::Closing;
    // Reported before the bar fills up, so the time of the closing fill is not part of the load
    // time.
    ReportEndLoading();
    FetchDailyPictures();
}

void LoadingLayer::Close() {
    // Stops a closing fill as well, and a continuation still waiting in m_OnFinish is not run.
    m_Routine = Routine::None;
    m_Finished = true;
    Unsubscribe();
    GetNode().SetActive(false);
}

void LoadingLayer::UpdateVersion() {
    if (VersionText == nullptr) return;
    const std::string verName =
        GameEntry::HasPlatform() ? GameEntry::GamePlatform().VerName : std::string();
    if (verName.empty()) {
        VersionText->SetText("");
        return;
    }
    VersionText->SetText("gv:" + verName +
                         " rv:" + (s_ResVersion ? s_ResVersion() : ProcedureCheckVersion::CurrentResourceVersion()));
}

void LoadingLayer::RefreshTips() {
    if (Tips == nullptr || !GameEntry::HasLocalization()) return;
    Tips->SetText(GameEntry::Localization().GetString(GameService::Instance().GetTipsStr()));
}

void LoadingLayer::LateUpdate(const engine::FrameTime& time) {
    // The text is updated before the bar moves, so it shows the fill that the previous frame left.
    // At most one of the two steps below runs in a frame, as StepOpening never switches to
    // Closing.
    if (mCanShowTipsText) UpdateTipText(time.deltaTime);
    if (m_Routine == Routine::Opening) StepOpening(time.deltaTime);
    if (m_Routine == Routine::Closing) StepClosing(time.deltaTime);
}

void LoadingLayer::UpdateTipText(float deltaTime) {
    // Counts from the LoadResource event on, because LateUpdate calls this only once
    // mCanShowTipsText is set.
    loadTime += deltaTime;
    if (TipText != nullptr) {
        const float fill = Fill();
        if (fill > 0.0f) {
            // A fill of 0.4567 is shown as "45.67%", with the device's decimal sign.
            TipText->SetText(FormatNumber(fill * 100.0, 2, Format) + "%");
        } else if (GameEntry::HasLocalization()) {
            TipText->SetText(GameEntry::Localization().GetString("LoadTips0"));
        }
    }
    tipsCD += deltaTime;
    if (tipsCD < TipsInterval) return;
    // Restarted from zero, not lowered by the interval, so after a long frame the tips do not
    // change in quick succession to catch up.
    tipsCD = 0.0f;
    RefreshTips();
}

// The three stretches take about 2.5 s (0.5 at 1/5 per second), 2.1 s (0.3 at 1/7) and 2 s (0.1 at
// 1/20), so the bar comes to rest after roughly 6.6 s.
void LoadingLayer::StepOpening(float deltaTime) {
    // Fast to half, slower to 0.8, slowest to 0.9; then the bar waits for the first screen.
    const float fill = Fill();
    if (fill < 0.5f) {
        SetFill(fill + deltaTime / 5.0f);
    } else if (fill < 0.8f) {
        SetFill(fill + deltaTime / 7.0f);
    } else if (fill < 0.9f) {
        SetFill(fill + deltaTime / 20.0f);
    } else {
        m_Routine = Routine::None;
    }
}

void LoadingLayer::StepClosing(float deltaTime) {
    if (Fill() < 1.0f) {
        // From 0.9 this takes about a tenth of a second. The return leaves the ending to the next
        // frame, which then finds the bar full.
        SetFill(Fill() + deltaTime);  // a full bar per second
        return;
    }
    m_Routine = Routine::None;
    m_Finished = true;
    if (LoadNode != nullptr) LoadNode->SetActive(false);
    if (TipText != nullptr) TipText->GetNode().SetActive(false);
    if (m_OnFinish) {
        // Moved into a local first, so the running continuation does not depend on the member.
        auto onFinish = std::move(m_OnFinish);
        onFinish();
    }
    // Comes after the continuation, so a form that fails to open while it runs can still reach
    // OnFormFailed.
    Unsubscribe();
    GetNode().SetActive(false);
}

void LoadingLayer::ReportEndLoading() {
    auto& statistics = StatisticsService::Instance();
    // No decimals, so 12.6 s is sent as "13".
    statistics.SetParam("LoadTime", FormatNumber(loadTime, 0, Format));
    statistics.OnEvent("End_Loading");
}

void LoadingLayer::FetchDailyPictures() {
    std::string atlasName;
    try {
        atlasName = GameService::GetDailyAtlasName(QKTimeUtils::CurrentNetTime());
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Loading: today's daily picture set has no name: ") +
                             e.what());
        return;
    }
    if (GameService::CheckHasAsset(AssetUtility::GetAtlasAsset(atlasName, "Modules"))) return;
    const auto& update = GameServiceLinks::Current().TryUpdateResources;
    if (!update) {
        engine::Log::Info("Loading: today's daily picture set '" + atlasName +
                          "' is missing; no resource update service is running to fetch it.");
        return;
    }
    // Captures nothing of the layer and reports to the PlayerService instance, so the download may
    // end long after this screen has been hidden.
    GameServiceLinks::DownloadCallback done = [](CallBackStatus status, std::int64_t length1,
                                                 std::int64_t length2, const std::string& group) {
        PlayerService::Instance().OnFinishDownload(status, length1, length2, group);
    };
    update(atlasName, std::move(done), 0);
}

}  // namespace game
