/*
 * Runs the version check as a chain of asynchronous steps: a web request for the address document,
 * a second one for the version record, then an update of the version list. Web answers arrive as
 * framework events, matched by serial number, and mRequestVInfo tells which step they belong to.
 * Callbacks do not change the procedure themselves: they store the target in m_Next and OnUpdate
 * makes the change. A failed step leads to a retry, the built-in record, a prompt or, while a game
 * is open, the main procedure. m_Run and m_Alive stop late callbacks of an ended run or a
 * destroyed object.
 */
#include "game/app/ProcedureCheckVersion.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/App.h"
#include "engine/JsonRead.h"
#include "engine/Log.h"
#include "framework/DownloadUri.h"
#include "framework/EventSystem.h"
#include "framework/ResourceComponent.h"
#include "framework/WebRequestComponent.h"
#include "framework/WebRequestFailureEventArgs.h"
#include "framework/WebRequestSuccessEventArgs.h"
#include "game/app/BuiltinDataComponent.h"
#include "game/app/GameEntry.h"
#include "game/app/ProcedureUpdateResource.h"
#include "game/app/Procedures.h"
#include "game/app/QKDebug.h"
#include "game/app/QKString.h"
#include "game/app/UpdateResourceEventArgs.h"
#include "game/data/QKConfigComponent.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/home/ConfirmForm.h"
#include "game/home/DialogForms.h"
#include "game/platform/PlatformComponent.h"
#include "game/util/QKTimeUtils.h"

namespace game {
namespace {

// Paired with the object's address, the tag identifies one subscription, so Unsubscribe can name a
// handler although lambdas cannot be compared with each other.
enum HandlerTag : std::uintptr_t { kWebSuccess = 1, kWebFailure };

constexpr const char* kVersionName = "1.0";  // framework layer version, logged with the check

// The parts of a dotted version; "1.2.3" has three.
std::vector<std::string> SplitVersion(const std::string& version) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = version.find('.', start);
        // Empty parts are kept: "" gives one empty part and "1.2." gives "1", "2" and "". Callers
        // that test for three parts therefore count dots and do not check that the parts are
        // numbers.
        parts.push_back(
            version.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}

bool IsReachable(EnumNetWorkState state) {
    return state == EnumNetWorkState::Wifi || state == EnumNetWorkState::Mobile;
}

}  // namespace

ProcedureCheckVersion::ProcedureCheckVersion() {
    // Made once; the alive token keeps a late answer from reaching a destroyed procedure.
    std::weak_ptr<bool> alive = m_Alive;
    // Both callbacks test only that the object still exists, not m_Run, because they are shared by
    // every list update this procedure starts.
    m_UpdateVersionListCallbacks.success = [this, alive](const std::string& path,
                                                         const std::string& uri) {
        if (alive.lock()) OnUpdateVersionListSuccess(path, uri);
    };
    m_UpdateVersionListCallbacks.failure = [this, alive](const std::string& uri,
                                                         const std::string& error) {
        if (alive.lock()) OnUpdateVersionListFailure(uri, error);
    };
}

ProcedureCheckVersion::~ProcedureCheckVersion() {
    *m_Alive = false;
    // Dropping the only lasting owner is what makes alive.lock() fail in callbacks that are still
    // held elsewhere; they test the pointer and not the bool behind it.
    m_Alive.reset();
    Unsubscribe();
}

// ---- names and addresses ----------------------------------------------------------------------

std::string ProcedureCheckVersion::GetMainVersionName() {
    // Only a successful result is cached. A call made before the configuration exists, or with a
    // name such as "1.0", returns empty and is worked out again next time.
    if (!mCurMainVersion.empty()) return mCurMainVersion;
    const std::string version =
        GameEntry::HasQKConfig() ? GameEntry::QKConfig().VersionName : std::string();
    const auto parts = SplitVersion(version);
    if (parts.size() != 3) return {};
    mCurMainVersion = parts[0] + "_" + parts[1] + "_" + parts[2];
    return mCurMainVersion;
}

std::string ProcedureCheckVersion::GetResourceVersionName(const std::string& lastGameVersion,
                                                          int internalResourceVersion) {
    const auto parts = SplitVersion(lastGameVersion);
    if (parts.size() != 3) return {};
    return parts[0] + "_" + parts[1] + "_" + parts[2] + "_" +
           std::to_string(internalResourceVersion);
}

std::string ProcedureCheckVersion::CurrentResourceVersion() {
    // The static value outlives a single run of the check, so a version read from the server is
    // still reported after the procedure has been left, until ResetStatics clears it.
    if (!mCurResVersion.empty()) return mCurResVersion;
    if (!GameEntry::HasBuiltinData()) return {};
    const auto& builtin = GameEntry::BuiltinData().GetVersionInfo();
    return builtin ? GetResourceVersionName(builtin->LatestGameVersion,
                                            builtin->InternalResourceVersion)
                   : std::string();
}

std::string ProcedureCheckVersion::GetPlatformPath() {
    // The desktop build reads the Android tree of the content server.
    return "Android";
}

std::string ProcedureCheckVersion::GetCheckVersionUrl(const BuildInfo& info) {
    // A platform address is only used when it is there: an empty one falls back on the
    // default rather than sending a request to nowhere.
    if (!info.AndroidAppUrl().empty() && !info.CheckVersionAndroidUrl().empty())
        return info.CheckVersionAndroidUrl();
    return info.CheckVersionUrl();
}

std::string ProcedureCheckVersion::GetAppUrl(const BuildInfo& info) {
    if (!info.AndroidAppUrl().empty()) return info.AndroidAppUrl();
    return info.StandaloneAppUrl();
}

std::string ProcedureCheckVersion::VersionUrlRequestPath(const std::string& baseUrl,
                                                         std::int64_t timeMillis) {
    // No separator is inserted, so the base has to end with a slash: "base/" with version 1.0.0
    // and time 5 gives "base/version_1_0_0/versionInfo.txt?time=5". The time makes repeated
    // requests use different addresses.
    return baseUrl + "version_" + GetMainVersionName() +
           "/versionInfo.txt?time=" + std::to_string(timeMillis);
}

std::string ProcedureCheckVersion::ResourceDownloadBase(const std::string& updateUrl,
                                                        const std::string& resVersion) {
    std::string base = updateUrl;
    std::replace(base.begin(), base.end(), '\\', '/');
    // Adds a slash only where one is missing and skips empty parts. "a\b" with "1_2_3_45" becomes
    // "a/b/1_2_3_45/Android", and with an empty version it becomes "a/b/Android".
    auto join = [&base](const std::string& part) {
        if (part.empty()) return;
        if (!base.empty() && base.back() != '/') base += '/';
        base += part;
    };
    join(resVersion);
    join(GetPlatformPath());
    return base;
}

std::string ProcedureCheckVersion::ReadOnlyUpdateBase() {
    std::string text = GameEntry::Resource().ReadOnlyPath().generic_string();
    // generic_string converts only the platform's own separators; where a backslash is an ordinary
    // file name character it would stay in the text without this step.
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

bool ProcedureCheckVersion::StartedOffline() {
    // The comparison is on exact text, so it holds only because UseLocalInfo sets the prefix from
    // the same ReadOnlyUpdateBase function.
    return GameEntry::Resource().UpdatePrefixUri() == ReadOnlyUpdateBase();
}

bool ProcedureCheckVersion::VersionServerReachable() {
    const EnumNetWorkState state =
        GameEntry::HasPlatform() ? GameEntry::Platform().GetNetWorkState() : EnumNetWorkState::No;
    // The platform's state does not decide alone: a server on this machine can answer with no
    // network at all, so its address is enough to go on.
    return IsReachable(state) || framework::DownloadUri::IsOnThisMachine(VersionServerBase());
}

void ProcedureCheckVersion::ResetStatics() {
    mCurMainVersion.clear();
    mCurResVersion.clear();
}

bool ProcedureCheckVersion::IsDebugUrl() const {
    const bool configDebug = GameEntry::HasQKConfig() && GameEntry::QKConfig().IsDebugTestUrl;
    const bool platformDebug = GameEntry::HasPlatform() && GameEntry::Platform().IsDebugMode();
    return configDebug || platformDebug;
}

// ---- procedure ----------------------------------------------------------------------------------

void ProcedureCheckVersion::OnEnter(ProcedureOwner& owner) {
    m_procedureOwner = &owner;
    m_VersionInfo.reset();
    m_Next = Next::None;
    RetryTime = 0;
    mRequestVInfo = 0;
    m_RequestSerial = 0;
    // A new run number comes before any callback is created below, so prompts left from an earlier
    // visit no longer match. m_BuildInfo is not reset with the other fields and keeps its last
    // record.
    ++m_Run;
    const bool required =
        GameEntry::HasQKConfig() && GameEntry::QKConfig().CustomBool("NeedCheckNetwork");
    mNeedCheckNetwork = required || GameService::IsChanageScene;
    // The handlers must be in place before CheckNetwork starts a request, or its answer could be
    // missed.
    Subscribe();
    CheckNetwork();
}

void ProcedureCheckVersion::OnUpdate(ProcedureOwner& owner, float, float) {
    const Next next = m_Next;
    // Cleared before the switch, so a stored target causes one change only and a target set during
    // the change is not overwritten afterwards.
    m_Next = Next::None;
    switch (next) {
        case Next::None:
            return;
        case Next::Preload:
            ChangeProcedure<ProcedurePreload>(owner);
            return;
        case Next::UpdateResource:
            ChangeProcedure<ProcedureUpdateResource>(owner);
            return;
        case Next::Main:
            ChangeProcedure<ProcedureMain>(owner);
            return;
    }
}

void ProcedureCheckVersion::OnLeave(ProcedureOwner&, bool) {
    Unsubscribe();
    ++m_Run;  // prompts still on screen now do nothing
    // Leaving can happen while a request is under way or after the framework core has gone, so the
    // request is withdrawn only when both a serial and a core exist.
    if (m_RequestSerial != 0 && GameEntry::HasCore())
        GameEntry::WebRequest().RemoveWebRequest(m_RequestSerial);
    m_RequestSerial = 0;
}

void ProcedureCheckVersion::Subscribe() {
    // The flag makes repeated calls harmless: a second Subscribe does not register the same pair
    // again, and Unsubscribe from both OnLeave and the destructor does its work once.
    if (m_Subscribed) return;
    auto& events = GameEntry::Event();
    events.Subscribe(
        framework::WebRequestSuccessEventArgs::EventId, {this, kWebSuccess},
        [this](const void*, const framework::GameEventArgs& e) { OnWebRequestSuccess(e); });
    events.Subscribe(
        framework::WebRequestFailureEventArgs::EventId, {this, kWebFailure},
        [this](const void*, const framework::GameEventArgs& e) { OnWebRequestFailure(e); });
    m_Subscribed = true;
}

void ProcedureCheckVersion::Unsubscribe() {
    if (!m_Subscribed) return;
    // The flag falls before the core is checked, because without a core there is no event system
    // left to unsubscribe from and nothing to try again later.
    m_Subscribed = false;
    if (!GameEntry::HasCore()) return;
    auto& events = GameEntry::Event();
    events.Unsubscribe(framework::WebRequestSuccessEventArgs::EventId, {this, kWebSuccess});
    events.Unsubscribe(framework::WebRequestFailureEventArgs::EventId, {this, kWebFailure});
}

void ProcedureCheckVersion::CheckNetwork() {
    auto& resource = GameEntry::Resource();
    // A cache that cannot be written holds no version list and no download: this run plays
    // the shipped pictures (the player is told that progress cannot be saved).
    std::string why;
    if (!resource.PackageMode() && !resource.CanWriteCache(why)) {
        engine::Log::Warning("The download cache can not be written (" + why +
                             "): this run plays the shipped pictures only.");
        resource.SetPackageMode(true);
    }
    // Without a downloader there is nowhere to update from: the shipped tree is everything,
    // exactly as in package mode.
    if (resource.PackageMode() || resource.GetResourceUpdater() == nullptr) {
        const unsigned run = m_Run;
        std::weak_ptr<bool> alive = m_Alive;
        // The completion only stores the next step, so it makes no difference whether it is called
        // during InitResources or later. A completion from an ended run is ignored by the run
        // number.
        resource.InitResources([this, alive, run] {
            if (alive.lock() && run == m_Run) m_Next = Next::Preload;
        });
        return;
    }
    if (VersionServerReachable()) {
        RequestVersionUrl();
        return;
    }
    // From here the server is out of reach, and the order of the choices matters: an open game
    // returns to play first, then an optional check starts on local data, and only a required one
    // stops for a prompt that calls this method again.
    if (GiveUpInBackground()) return;
    if (!mNeedCheckNetwork) {
        UseLocalInfo();
        return;
    }
    ShowPrompt("NetErrorFormKey", "CheckVersion.Tips1", "TryagainKey",
               &ProcedureCheckVersion::CheckNetwork);
}

bool ProcedureCheckVersion::GiveUpInBackground() {
    // True means the next step is already chosen and the caller must return at once; otherwise it
    // would go on to show a prompt or switch to the built-in record during play.
    if (!GameService::isOpenGame) return false;
    // While the player plays, a check that cannot reach the server neither interrupts nor
    // claims an update: the main procedure asks again later.
    engine::Log::Info(
        "The background version check did not reach the version server; it runs again later.");
    m_Next = Next::Main;
    return true;
}

void ProcedureCheckVersion::UseLocalInfo() {
    GameService::HadUpdateLocalInfo = true;
    const auto& builtin = GameEntry::BuiltinData().GetVersionInfo();
    if (!builtin) {
        // Without a built-in record there is nothing to start offline on: the player has to
        // bring the network back.
        engine::Log::Error(
            "The built-in version record is missing or unreadable; a network is needed to start.");
        ShowPrompt("NetErrorFormKey", "CheckVersion.Tips1", "TryagainKey",
                   &ProcedureCheckVersion::CheckNetwork);
        return;
    }
    m_VersionInfo = *builtin;
    // The prefix has to be set before CheckVersionList, since UpdateVersionList is given lengths
    // and hashes but no address. It also makes StartedOffline return true.
    GameEntry::Resource().SetUpdatePrefixUri(ReadOnlyUpdateBase());
    CheckVersionList();
}

std::string ProcedureCheckVersion::VersionServerBase() {
    std::string base =
        GameEntry::HasQKConfig() ? GameEntry::QKConfig().NetConfig("CommonUrl") : std::string();
    // The test address replaces the configured one only if the platform is in debug mode, is a
    // PlatformComponent and supplies a non-empty address. The configuration's IsDebugTestUrl plays
    // no part in this choice.
    if (GameEntry::HasPlatform() && GameEntry::Platform().IsDebugMode()) {
        if (auto* platform = dynamic_cast<PlatformComponent*>(&GameEntry::Platform())) {
            const std::string test = platform->GetTestUrl();
            if (!test.empty()) base = test;
        }
    }
    return base;
}

void ProcedureCheckVersion::RequestVersionUrl() {
    UpdateResourceEventArgs::Post(this, UpdateResourceEventType::UpdateBuildInfo);
    const std::string url =
        VersionUrlRequestPath(VersionServerBase(), QKTimeUtils::CurrentTimeMillis());
    // Stage 1 awaits the address document and stage 2 the version record. The web handlers read
    // this number to choose the parser and the way a failure is treated.
    mRequestVInfo = 1;
    engine::Log::Info(url);
    m_RequestSerial =
        GameEntry::WebRequest().AddWebRequest(url, std::any(static_cast<const void*>(this)), 1);
}

void ProcedureCheckVersion::RequestVersionInfo() {
    // Without a build record there is no address to ask: that is a failed request.
    const std::string url = m_BuildInfo ? GetCheckVersionUrl(*m_BuildInfo) : std::string();
    if (IsDebugUrl()) QKDebug::Log("BuildInfo.CheckVersionUrl:" + url);
    UpdateResourceEventArgs::Post(this, UpdateResourceEventType::UpdateResourceFile);
    mRequestVInfo = 2;
    m_RequestSerial =
        GameEntry::WebRequest().AddWebRequest(url, std::any(static_cast<const void*>(this)), 1);
}

void ProcedureCheckVersion::OnWebRequestSuccess(const framework::GameEventArgs& e) {
    const auto& args = static_cast<const framework::WebRequestSuccessEventArgs&>(e);
    // The events report the requests of the whole framework, so a foreign serial is passed over.
    // Zero means that nothing is awaited here and must not match either.
    if (args.SerialId != m_RequestSerial || m_RequestSerial == 0) return;
    // Cleared before the document is handled, because handling it may start the next request and
    // store a new serial, which a later reset would wipe out.
    m_RequestSerial = 0;
    if (mRequestVInfo == 1) {
        OnVersionUrlDocument(args.Text());
    } else if (mRequestVInfo == 2) {
        OnVersionRecord(args.Text());
    }
}

void ProcedureCheckVersion::OnVersionUrlDocument(std::string_view text) {
    nlohmann::json document;
    std::string parseError;
    if (!engine::JsonRead::Parse(text, document, parseError)) {
        engine::Log::Warning("The version URL document does not parse: " + parseError);
    }
    if (document.is_object()) {
        if (IsDebugUrl()) QKDebug::Log("json " + std::string(text));
        const bool debug = IsDebugUrl();
        // The member is chosen by IsDebugUrl, where either the configuration or the platform is
        // enough to select "debug".
        const char* member = debug ? "debug" : "release";
        engine::Log::Info(debug ? "web Success used debug url " : "web Success used release url ");
        const auto it = document.find(member);
        if (it != document.end()) {
            if (auto info = BuildInfo::Parse(it->dump())) {
                m_BuildInfo = std::move(info);
                if (!m_BuildInfo->NewVersion().empty()) ShowNewVersionNotice();
            } else {
                engine::Log::Warning(std::string("The version URL document's '") + member +
                                     "' is not a build record.");
            }
        } else {
            engine::Log::Warning(std::string("The version URL document has no '") + member +
                                 "' member.");
        }
    }
    // Reached after a parse error or a missing member too. The record request then uses an earlier
    // build record if there is one; without one its address is empty.
    RequestVersionInfo();
}

void ProcedureCheckVersion::OnVersionRecord(std::string_view text) {
    auto info = VersionInfo::Parse(text);
    if (!info) {
        engine::Log::Error("Parse VersionInfo failure.");
        // Unreadable answers at counts 0, 1 and 2 each ask again; the fourth in a row resets the
        // count and gives up or prompts. The count is shared with failed requests for the same
        // record.
        if (RetryTime > 2) {
            RetryTime = 0;
            if (GiveUpInBackground()) return;
            ShowPrompt("UpdatefailedKey", "CheckVersion.Tips4", "TryagainKey",
                       &ProcedureCheckVersion::RequestVersionInfo);
        } else {
            ++RetryTime;
            RequestVersionInfo();
        }
        return;
    }
    // The list update uses the same counter, so it is reset here to give that step its full number
    // of retries.
    RetryTime = 0;
    m_VersionInfo = std::move(info);
    const std::string local =
        GameEntry::HasQKConfig() ? GameEntry::QKConfig().VersionName : std::string();
    engine::Log::Info("Latest game version is '" + m_VersionInfo->LatestGameVersion +
                      "', local game version is '" + local + "', local qk version is '" +
                      kVersionName + "'.");
    // A forced replacement ends the check here, before the resource version and the download
    // address are touched, so nothing is fetched for an application that cannot go on.
    if (m_VersionInfo->ForceGameUpdate) {
        GotoUpdateApp();
        return;
    }
    mCurResVersion = GetResourceVersionName(m_VersionInfo->LatestGameVersion,
                                            m_VersionInfo->InternalResourceVersion);
    // The download address is built from mCurResVersion, so that value must be set first, and the
    // list check needs the finished address.
    SetDownloadBase();
    CheckVersionList();
}

void ProcedureCheckVersion::OnWebRequestFailure(const framework::GameEventArgs& e) {
    const auto& args = static_cast<const framework::WebRequestFailureEventArgs&>(e);
    if (args.SerialId != m_RequestSerial || m_RequestSerial == 0) return;
    m_RequestSerial = 0;
    const std::string line = "Check version failure, error message '" + args.ErrorMessage + "'.";
    QKDebug::Log(line);
    if (mRequestVInfo == 2) {
        engine::Log::Warning(line);
        // Only the record request is repeated automatically: failures at counts 0, 1 and 2 ask
        // again and the fourth falls through. A failed address document goes straight to the
        // fallback or the prompt.
        if (RetryTime < MaxRetryTime) {
            ++RetryTime;
            RequestVersionInfo();
            return;
        }
        FallBackOrPrompt(&ProcedureCheckVersion::RequestVersionInfo);
        return;
    }
    FallBackOrPrompt(&ProcedureCheckVersion::RequestVersionUrl);
}

// The retry is a member function pointer, so the prompt resumes at the step that failed and does
// not start the whole check again.
void ProcedureCheckVersion::FallBackOrPrompt(void (ProcedureCheckVersion::*retry)()) {
    if (GiveUpInBackground()) return;
    if (!mNeedCheckNetwork) {
        UseLocalInfo();
        return;
    }
    ShowPrompt("UpdatefailedKey", "CheckVersion.Tips4", "TryagainKey", retry);
}

void ProcedureCheckVersion::SetDownloadBase() {
    // Only the configuration flag counts here; the platform's debug mode, which IsDebugUrl also
    // accepts, does not switch the download address.
    const bool test = GameEntry::HasQKConfig() && GameEntry::QKConfig().IsDebugTestUrl;
    const std::string& url = test ? m_VersionInfo->GameUpdateTestUrl : m_VersionInfo->GameUpdateUrl;
    GameEntry::Resource().SetUpdatePrefixUri(ResourceDownloadBase(url, mCurResVersion));
}

void ProcedureCheckVersion::CheckVersionList() {
    if (GameService::isOpenGame) {
        // The player is already playing: the update waits for the next start, which the
        // stage service offers when a download is needed.
        GameService::HadNeedUpdateAssets = true;
        return;
    }
    UpdateResourceEventArgs::Post(this, UpdateResourceEventType::CheckResourceFile);
    auto& resource = GameEntry::Resource();
    // When the resource manager reports this version's list as current, no list is fetched and the
    // chain moves straight on.
    if (resource.IsVersionListCurrent(m_VersionInfo->InternalResourceVersion)) {
        GotoNextProcedure();
        return;
    }
    framework::VersionListInfo list;
    list.length = m_VersionInfo->VersionListLength;
    // The cast to an unsigned type wraps a negative value modulo 2^32, so -1 becomes 4294967295
    // and the bit pattern of a 32-bit hash is kept.
    list.hashCode = static_cast<std::uint32_t>(m_VersionInfo->VersionListHashCode);
    list.zipLength = m_VersionInfo->VersionListZipLength;
    list.zipHashCode = static_cast<std::uint32_t>(m_VersionInfo->VersionListZipHashCode);
    resource.UpdateVersionList(list, m_UpdateVersionListCallbacks);
}

void ProcedureCheckVersion::OnUpdateVersionListSuccess(const std::string&,
                                                       const std::string& downloadUri) {
    engine::Log::Info("Update latest version list from '" + downloadUri + "' success.");
    GotoNextProcedure();
}

void ProcedureCheckVersion::OnUpdateVersionListFailure(const std::string& downloadUri,
                                                       const std::string& errorMessage) {
    engine::Log::Warning("Update latest version list from '" + downloadUri +
                         "' failure, error message '" + errorMessage + "'.");
    if (RetryTime < MaxRetryTime) {
        ++RetryTime;
        // The retry goes through the whole check again, so the event is posted once more and a
        // list that has become current in the meantime ends the retries.
        CheckVersionList();
        return;
    }
    // Reset before the prompt, so that a press starts with three new automatic retries and not
    // with an exhausted count.
    RetryTime = 0;
    ShowPrompt("NetErrorFormKey", "CheckVersion.Tips5", "RetryKey",
               &ProcedureCheckVersion::CheckVersionList);
}

void ProcedureCheckVersion::GotoNextProcedure() {
    // Only the wish is recorded. The running game is asked about at this moment, not at entry, so
    // the target follows the state when the list is ready.
    m_Next = GameService::isOpenGame ? Next::Main : Next::UpdateResource;
}

std::function<bool(const std::string&)>& ProcedureCheckVersion::UrlOpener() {
    // A function-local static gives one opener for the process, and returning a reference lets a
    // caller replace it. It may be replaced by an empty function, which is why callers test it
    // before the call.
    static std::function<bool(const std::string&)> opener = [](const std::string& url) {
        return engine::App::OpenURL(url);
    };
    return opener;
}

void ProcedureCheckVersion::GotoUpdateApp() {
    // The server's build record comes first; the built-in one is used when there is no server
    // record or it holds no store address.
    std::string url = m_BuildInfo ? GetAppUrl(*m_BuildInfo) : std::string();
    if (url.empty()) {
        const auto& builtin = GameEntry::BuiltinData().GetBuildInfo();
        if (builtin) url = GetAppUrl(*builtin);
    }
    if (url.empty()) {
        engine::Log::Error("This version must be replaced, but no store address is known.");
    } else if (UrlOpener()) {
        UrlOpener()(url);
    }
    if (IsDebugUrl()) engine::Log::Error("DownloadApp:" + url);
    if (GameEntry::HasPlatform()) GameEntry::Platform().DownloadApp(url);
    // The old build cannot go on: the player stays here and may open the store again.
    ShowPrompt("ResourceUpdateKey", "CheckVersion.Tips3", "UpdateKey",
               &ProcedureCheckVersion::GotoUpdateApp);
}

void ProcedureCheckVersion::ShowNewVersionNotice() {
    // The notice informs; the check goes on behind it.
    ConfirmForm* form = ConfirmForm::Create();
    if (form == nullptr) return;
    form->SetText(m_BuildInfo->NewVersion(), DialogForms::Text("UpdateKey"),
                  DialogForms::Text("CheckVersion.Later"), DialogForms::Text("ResourceUpdateKey"));
    // The address is copied because the press may come after m_BuildInfo has changed or the
    // procedure is gone. The callback does not capture this and so needs no alive check.
    const std::string url = GetAppUrl(*m_BuildInfo);
    form->InitForm(true, [url](bool isUpdate) {
        GameServiceLinks::Call(GameServiceLinks::Current().PlaySound, "PlaySound",
                               int{DialogForms::SoundClick});
        if (!isUpdate) return;
        engine::Log::Info("OnUpdateClick");
        if (!url.empty() && UrlOpener()) UrlOpener()(url);
    });
}

void ProcedureCheckVersion::ShowPrompt(const char* titleKey, const char* messageKey,
                                       const char* confirmKey,
                                       void (ProcedureCheckVersion::*onConfirm)()) {
    // The run number is taken when the prompt is made and compared when it is pressed. If OnLeave
    // has raised m_Run from 3 to 4 in between, the stored 3 no longer matches and the step is not
    // run.
    const unsigned run = m_Run;
    std::weak_ptr<bool> alive = m_Alive;
    GameServiceLinks::Prompt prompt{titleKey, messageKey, confirmKey, 1.0f,
                                    [this, alive, run, onConfirm] {
                                        // The press of a prompt from a run that has ended does
                                        // nothing.
                                        if (!alive.lock() || run != m_Run) return;
                                        (this->*onConfirm)();
                                    }};
    GameServiceLinks::Call(GameServiceLinks::Current().ShowPrompt, "ShowPrompt", prompt);
}

}  // namespace game
