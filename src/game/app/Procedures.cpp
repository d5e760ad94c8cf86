/*
 * Carries out the launch steps around the version check and the resource update, each step
 * choosing in OnUpdate when to hand over. Launch sets up language, sound and platform and moves on
 * at its first update; splash picks the next step by resource mode. Preload holds a map of entries
 * to done flags, which load events and font callbacks turn true, and goes on when none is false.
 * Failures and timeouts end in one prompt, whose retry reruns the stored loaders of the unfinished
 * entries. Main starts the game on its first entry and then runs two timers, one of which can lead
 * back to the version check.
 */
#include "game/app/Procedures.h"

#include "engine/App.h"
#include "engine/FontLibrary.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "framework/DataTableComponent.h"
#include "framework/EventSystem.h"
#include "framework/LoadDataTableFailureEventArgs.h"
#include "framework/LoadDataTableSuccessEventArgs.h"
#include "framework/LoadDictionaryFailureEventArgs.h"
#include "framework/LoadDictionarySuccessEventArgs.h"
#include "framework/LocalizationComponent.h"
#include "framework/ResourceComponent.h"
#include "framework/SettingComponent.h"
#include "framework/SoundComponent.h"
#include "framework/SoundGroup.h"
#include "game/app/BaseComponent.h"
#include "game/app/BuiltinDataComponent.h"
#include "game/app/Constant.h"
#include "game/app/GMForm.h"
#include "game/app/GameEntry.h"
#include "game/app/ProcedureCheckVersion.h"
#include "game/app/QKDebug.h"
#include "game/app/QKEventArgs.h"
#include "game/app/UpdateResourceEventArgs.h"
#include "game/data/AssetUtility.h"
#include "game/data/DataTableExtension.h"
#include "game/data/QKConfigComponent.h"
#include "game/data/SettingManager.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/platform/PlatformComponent.h"
#include "game/ui/UGuiFormBase.h"
#include "game/ui/UIUtils.h"

namespace game {
namespace {

enum HandlerTag : std::uintptr_t { kTableOk = 1, kTableFail, kDictOk, kDictFail };

constexpr const char* kFonts[] = {"371-CAI978", "Berlin Sans FB Demi"};
// This entry has a done flag but no loader in m_Reload, so a retry passes over it.
constexpr const char* kServicesEntry = "InitDataNowService";

// Load events reach every subscriber, so the preload marks its own loads by passing its address as
// user data. any_cast matches the exact type only: the address has to be stored as const void*, as
// PreloadResources does with self. An empty any or another type gives null and counts as not ours.
template <typename T>
bool IsFrom(const T& args, const void* owner) {
    const auto* who = std::any_cast<const void*>(&args.UserData);
    return who != nullptr && *who == owner;
}

}  // namespace

// ---- launch -------------------------------------------------------------------------------

void ProcedureLaunch::OnEnter(ProcedureOwner& /*owner*/) {
    GameEntry::BuiltinData().InitBuildInfo();
    InitLanguageSettings();
    // One resource variant serves every language of this game.
    engine::Log::Info("Init current variant complete.");
    engine::Log::Info("Init quality settings complete.");
    InitSoundSettings();
    GameEntry::BuiltinData().InitDefaultDictionary();
    auto& platform = GameEntry::GamePlatform();
    platform.InitSdk(0);
    platform.GetAndroidVersion();
    platform.GetVersionName();
}

void ProcedureLaunch::OnUpdate(ProcedureOwner& owner, float, float) {
    ChangeProcedure<ProcedureSplash>(owner);
}

void ProcedureLaunch::InitLanguageSettings() {
    SettingManager::Instance().InitDataNow();
    auto& base = GameEntry::Base();
    // A language set in the editor is left alone: the stored setting is neither read nor
    // overwritten on this path.
    if (base.EditorResourceMode && !base.EditorLanguage.empty()) return;
    auto& setting = GameEntry::Setting();
    auto& localization = GameEntry::Localization();
    const std::string stored = setting.GetString(Constant::Setting::Language);
    const auto locales = engine::App::PreferredLocales();
    // Stays empty when the platform reports no locales, so ChooseStartLanguage has to cope with
    // both of its inputs being empty.
    const std::string culture = locales.empty() ? std::string() : locales.front();
    engine::Log::Info(std::string("SystemLanguage1 ") +
                      framework::ToString(localization.SystemLanguage()));
    engine::Log::Info("SystemLanguage2 " + culture);
    const framework::Language language =
        SettingManager::Instance().ChooseStartLanguage(stored, culture);
    localization.SetLanguage(language);
    // Written back on every pass, so that the next launch finds the chosen language as its stored
    // value.
    setting.SetString(Constant::Setting::Language, framework::ToString(language));
    setting.Save();
    engine::Log::Info("Init language settings complete, current language is '" +
                      (stored.empty() ? std::string("English") : stored) + "'.");
}

void ProcedureLaunch::InitSoundSettings() {
    auto& setting = GameEntry::Setting();
    auto& sound = GameEntry::Sound();
    // One row per sound group. The two rows differ in their setting keys and in whether the group
    // starts muted; the volume default of 0.7 is shared.
    struct Group {
        const char* name;
        const char* mutedKey;
        const char* volumeKey;
        bool mutedDefault;
    };
    // Music is off until the player turns it on.
    for (const Group g :
         {Group{"Music", Constant::Setting::MusicMuted, Constant::Setting::MusicVolume, true},
          Group{"Sound", Constant::Setting::SoundMuted, Constant::Setting::SoundVolume, false}}) {
        // A group the sound component does not have is skipped, and its settings are then not
        // read.
        if (framework::SoundGroup* group = sound.GetSoundGroup(g.name)) {
            group->SetMute(setting.GetBool(g.mutedKey, g.mutedDefault));
            group->SetVolume(setting.GetFloat(g.volumeKey, 0.7f));
        }
    }
    engine::Log::Info("Init sound settings complete.");
}

// ---- splash ------------------------------------------------------------

void ProcedureSplash::OnUpdate(ProcedureOwner& owner, float, float) {
    // Editor resource mode bypasses both the version check and the resource update.
    if (GameEntry::Base().EditorResourceMode) {
        ChangeProcedure<ProcedurePreload>(owner);
    } else {
        ChangeProcedure<ProcedureCheckVersion>(owner);
    }
}

// ---- preload --------------------------------------------------------------------------------

std::vector<std::function<void()>>& ProcedurePreload::ServiceInitializers() {
    // A static inside the function is built on first use, so services can be added from any source
    // file, even during static initialisation, whatever the order.
    static std::vector<std::function<void()>> initializers;
    return initializers;
}

std::function<void()>& ProcedurePreload::OnFinished() {
    static std::function<void()> finished;
    return finished;
}

int ProcedurePreload::PendingCount() const {
    int pending = 0;
    // A failed load leaves its flag false, so failed entries count as pending as well as those
    // still under way.
    for (const auto& [name, done] : m_LoadedFlag) pending += done ? 0 : 1;
    return pending;
}

void ProcedurePreload::OnEnter(ProcedureOwner& /*owner*/) {
    // The handlers are in place and the old state is cleared before PreloadResources begins, so a
    // load that finishes at once is still recorded.
    Subscribe();
    m_LoadedFlag.clear();
    m_Reload.clear();
    m_Failed = false;
    m_Reported = false;
    m_LoadingSeconds = 0.0f;
    // The loading screen starts its tips and its bar.
    UpdateResourceEventArgs::Post(this, UpdateResourceEventType::LoadResource);
    PreloadResources();
}

void ProcedurePreload::Subscribe() {
    if (m_Subscribed) return;
    auto& events = GameEntry::Event();
    const void* self = this;
    events.Subscribe(framework::LoadDataTableSuccessEventArgs::EventId, {this, kTableOk},
                     [this, self](const void*, const framework::GameEventArgs& e) {
                         const auto& args =
                             static_cast<const framework::LoadDataTableSuccessEventArgs&>(e);
                         if (!IsFrom(args, self)) return;
                         // The event's asset name has to equal the key that PreloadResources
                         // registered. A different spelling would add a new entry and leave the
                         // real one pending until the timeout.
                         m_LoadedFlag[args.DataTableAssetName] = true;
                         engine::Log::Info("Load data table '" + args.DataTableAssetName + "' OK.");
                     });
    events.Subscribe(framework::LoadDataTableFailureEventArgs::EventId, {this, kTableFail},
                     [this, self](const void*, const framework::GameEventArgs& e) {
                         const auto& args =
                             static_cast<const framework::LoadDataTableFailureEventArgs&>(e);
                         if (!IsFrom(args, self)) return;
                         // The table's flag stays false, which keeps the preload from going on and
                         // lets RetryUnfinished find the table. OnUpdate does the reporting.
                         m_Failed = true;
                         engine::Log::Error("Can not load data table '" + args.DataTableAssetName +
                                            "' from '" + args.DataTableAssetName +
                                            "' with error message '" + args.ErrorMessage + "'.");
                     });
    events.Subscribe(
        framework::LoadDictionarySuccessEventArgs::EventId, {this, kDictOk},
        [this, self](const void*, const framework::GameEventArgs& e) {
            const auto& args = static_cast<const framework::LoadDictionarySuccessEventArgs&>(e);
            if (!IsFrom(args, self)) return;
            m_LoadedFlag[args.DictionaryAssetName] = true;
            engine::Log::Info("Load dictionary '" + args.DictionaryAssetName + "' OK.");
        });
    events.Subscribe(framework::LoadDictionaryFailureEventArgs::EventId, {this, kDictFail},
                     [this, self](const void*, const framework::GameEventArgs& e) {
                         const auto& args =
                             static_cast<const framework::LoadDictionaryFailureEventArgs&>(e);
                         if (!IsFrom(args, self)) return;
                         // Handled like a failed table: only the shared failure flag is raised,
                         // and the dictionary stays pending for the retry.
                         m_Failed = true;
                         engine::Log::Error("Can not load dictionary '" + args.DictionaryAssetName +
                                            "' from '" + args.DictionaryAssetName +
                                            "' with error message '" + args.ErrorMessage + "'.");
                     });
    m_Subscribed = true;
}

void ProcedurePreload::Unsubscribe() {
    if (!m_Subscribed || !GameEntry::HasCore()) return;
    auto& events = GameEntry::Event();
    events.Unsubscribe(framework::LoadDataTableSuccessEventArgs::EventId, {this, kTableOk});
    events.Unsubscribe(framework::LoadDataTableFailureEventArgs::EventId, {this, kTableFail});
    events.Unsubscribe(framework::LoadDictionarySuccessEventArgs::EventId, {this, kDictOk});
    events.Unsubscribe(framework::LoadDictionaryFailureEventArgs::EventId, {this, kDictFail});
    m_Subscribed = false;
}

void ProcedurePreload::PreloadResources() {
    QKDebug::LogD("PreLoadResourcesStar");
    const QKLoadType loadType = GameEntry::QKConfig().GetLoadType();
    const void* self = this;
    for (const char* name : QKDataTableNameList::DataTableNames) {
        const std::string asset = AssetUtility::GetDataTableAsset(name, loadType);
        // Registered as false before the load starts. Set afterwards, it would wipe out the result
        // of a load that had finished within the call.
        m_LoadedFlag[asset] = false;
        // The same closure serves the first load and each retry. The name is copied into a string,
        // so the closure owns what it needs, and self travels as user data for IsFrom to
        // recognise.
        m_Reload[asset] = [name = std::string(name), asset, self] {
            // A table that failed to read is still registered; it is read anew.
            auto& tables = GameEntry::DataTable();
            tables.DestroyDataTable(std::string(DataTableExtension::DataRowClassPrefixName) + name);
            DataTableExtension::LoadDataTable(tables, name, asset, std::any(self));
        };
        m_Reload[asset]();
    }
    auto& localization = GameEntry::Localization();
    // The path depends on the language set during launch, and the dictionary is read as JSON
    // whatever load type the tables use.
    const std::string dictionary = AssetUtility::GetDictionaryAsset(
        framework::ToString(localization.GetLanguage()), "Default", QKLoadType::Json);
    m_LoadedFlag[dictionary] = false;
    engine::Log::Info(dictionary);
    m_Reload[dictionary] = [dictionary, self] {
        GameEntry::Localization().ReadData(dictionary, 100, std::any(self));
    };
    m_Reload[dictionary]();
    for (const char* font : kFonts) LoadFont(font);
    QKDebug::LogD("PreLoadResourcesEnd");

    m_LoadedFlag[kServicesEntry] = false;
    // Runs the services in the order they were added and returns only when the last is done.
    // Nothing here waits for the loads started above, so an initialiser cannot count on the tables
    // or the dictionary being ready.
    for (const auto& init : ServiceInitializers()) init();
    m_LoadedFlag[kServicesEntry] = true;
    GameEntry::Setting().Save();
}

void ProcedurePreload::LoadFont(const std::string& fontName) {
    // Tables and the dictionary are keyed by asset path because their events carry it. A font's
    // callbacks capture what they need, so a prefixed name is enough here.
    const std::string key = "Font." + fontName;
    const std::string asset = AssetUtility::GetFontAsset(fontName);
    m_LoadedFlag[key] = false;
    // Running this entry calls LoadFont, which assigns the entry again and destroys the closure
    // stored in it. It must therefore be run from a copy, as RetryUnfinished does.
    m_Reload[key] = [this, fontName] { LoadFont(fontName); };
    framework::LoadAssetCallbacks callbacks;
    callbacks.success = [this, key, fontName, asset](const std::string&,
                                                     std::shared_ptr<framework::Asset> loaded,
                                                     float, const std::any&) {
        // The font files live in the resource tree's font folder; the text system opens
        // them from there by name. The bytes loaded here only proved the file readable and
        // are given back, or they would stay in memory beside the text system's copy.
        GameEntry::Resource().UnloadAsset(loaded);
        if (auto file = GameEntry::Resource().ResolveAsset(asset)) {
            engine::FontLibrary::Shared().AddFontFolder(file->parent_path().string());
        }
        // Set only in the success callback, so OnUpdate cannot leave the preload before the font's
        // folder has been handled.
        m_LoadedFlag[key] = true;
        UGuiFormBase::SetMainFont(fontName);
        engine::Log::Info("Load font '" + fontName + "' OK.");
    };
    callbacks.failure = [this, fontName, asset](const std::string&, framework::LoadResourceStatus,
                                                const std::string& error, const std::any&) {
        // The entry keeps its false flag and its loader, so the retry prompt loads this font
        // again.
        m_Failed = true;
        engine::Log::Error("Can not load font '" + fontName + "' from '" + asset +
                           "' with error message '" + error + "'.");
    };
    GameEntry::Resource().LoadAsset(asset, framework::AssetType::Binary, 0, std::move(callbacks));
}

void ProcedurePreload::OnUpdate(ProcedureOwner& owner, float, float realElapseSeconds) {
    // Called on each update while the failure stands; m_Reported keeps that down to one prompt.
    // The failed entry is still pending, so the code below returns and the preload waits for the
    // player.
    if (m_Failed) ReportFailure("a start-up file did not load");
    if (PendingCount() > 0) {
        // Counted only while something is pending, and set back to 0 by a retry, which gives the
        // new attempt the full limit. If a failure was already reported, reaching the limit adds
        // no second prompt.
        m_LoadingSeconds += realElapseSeconds;
        if (m_LoadingSeconds >= LoadTimeout) {
            ReportFailure(std::to_string(PendingCount()) +
                          " start-up files did not finish loading in " +
                          std::to_string(static_cast<int>(LoadTimeout)) + " s");
        }
        return;
    }
    engine::Log::Info("资源加载完成");
    // The hook is optional and runs before the change of procedure, so what it prepares is there
    // when the main procedure is entered.
    if (OnFinished()) OnFinished()();
    QKDebug::LogD("进入非热更流程");
    ChangeProcedure<ProcedureMain>(owner);
}

void ProcedurePreload::OnLeave(ProcedureOwner& /*owner*/, bool /*isShutdown*/) {
    // Besides removing the handlers this clears m_Subscribed while the core exists, and
    // RetryUnfinished reads that flag to ignore a button pressed after the preload was left.
    Unsubscribe();
    m_Reload.clear();
}

void ProcedurePreload::ShowLoadFailurePrompt(std::function<void()> retry) {
    GameServiceLinks::Prompt prompt{"UpdatefailedKey", "LoadFailed.Tips", "TryagainKey", 1.0f,
                                    std::move(retry)};
    GameServiceLinks::Call(GameServiceLinks::Current().ShowPrompt, "ShowPrompt", prompt);
}

void ProcedurePreload::ReportFailure(const std::string& why) {
    // One prompt for however many files fail together; the player's retry re-arms it.
    if (m_Reported) return;
    m_Reported = true;
    engine::Log::Error("Start-up stopped: " + why + ".");
    ShowLoadFailurePrompt([this] { RetryUnfinished(); });
}

void ProcedurePreload::RetryUnfinished() {
    if (!m_Subscribed) return;  // the preload has been left meanwhile
    m_Reported = false;
    // Both flags and the clock are reset before the loaders run, because a load that fails within
    // the call raises m_Failed again and that must not be lost.
    m_Failed = false;
    m_LoadingSeconds = 0.0f;
    // Copied first: a reload may replace its own entry.
    std::vector<std::function<void()>> reloads;
    for (const auto& [key, done] : m_LoadedFlag) {
        const auto reload = m_Reload.find(key);
        // Picks each unfinished entry that has a loader: with one table and one font still false,
        // two loaders run. An entry that is merely slow is false too, so it is requested a second
        // time.
        if (!done && reload != m_Reload.end() && reload->second) reloads.push_back(reload->second);
    }
    for (const auto& reload : reloads) reload();
}

// ---- main -------------------------------------------------------------------------------------

std::function<void()>& ProcedureMain::StartGame() {
    static std::function<void()> start;
    return start;
}

void ProcedureMain::OnEnter(ProcedureOwner& owner) {
    m_procedureOwner = &owner;
    // Entered again after a background version check: the game is already open. The flag
    // lives with the stage service, and a framework restart clears it for the next launch.
    if (GameService::isOpenGame) return;
    GameService::isOpenGame = true;
    // There may be no current App, in which case multi-touch is left as it was.
    if (engine::App* app = engine::App::Current()) app->Input().SetMultiTouchEnabled(true);
    GameEntry::Setting().SetBool(Constant::GM::GmViewSettingKey, false);
    if (StartGame()) StartGame()();
    // The developer panel comes up over the first screen where a debug flag asks for it.
    const bool configDebug = GameEntry::HasQKConfig() && GameEntry::QKConfig().IsGM();
    const bool platformDebug = GameEntry::HasPlatform() && GameEntry::GamePlatform().IsGM();
    if ((configDebug || platformDebug) && GameEntry::HasUI()) GMForm::Show();
    m_GotoMenu = false;
}

void ProcedureMain::OnUpdate(ProcedureOwner& owner, float elapseSeconds, float realElapseSeconds) {
    // Runs ahead of the early returns below, so atlases are released in editor mode as well.
    m_ReleaseAtlasTime += realElapseSeconds;
    if (m_ReleaseAtlasTime >= ReleaseAtlasInterval) {
        // Restarts from 0 and drops the overshoot: with updates of 0.75 s the pass runs at 2.25 s
        // and next at 4.5 s, not at 4 s.
        m_ReleaseAtlasTime = 0.0f;
        UIUtils::ReleaseUnusedAtlases();
    }
    if (GameEntry::Base().EditorResourceMode) return;
    if (GameEntry::HasQKConfig() && GameEntry::QKConfig().CustomBool("NeedCheckNetwork")) return;
    // Adds elapseSeconds, while the atlas timer above uses real time, so the two drift apart
    // whenever those values differ.
    m_CheckUrlTime += elapseSeconds;
    if (m_CheckUrlTime < CheckUrlInterval) return;
    // Reset before the tests below, so a game that is still offline waits a full interval before
    // trying again.
    m_CheckUrlTime = 0.0f;
    // Tested first, so a game that did not start offline never gets as far as asking about the
    // server.
    if (!ProcedureCheckVersion::StartedOffline()) return;
    if (!ProcedureCheckVersion::VersionServerReachable()) return;
    // The running game is left in place: when the chain comes back to this procedure, OnEnter sees
    // isOpenGame and returns without starting it again.
    ChangeProcedure<ProcedureCheckVersion>(owner);
}

}  // namespace game
