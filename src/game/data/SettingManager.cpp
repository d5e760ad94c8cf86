/*
 * Switches the game's language and reloads its texts. ChangeLanguage() sets the new language and
 * starts a dictionary read, whose result comes back through the event system to OnLoaded() or
 * OnFailed(). Success merges the built-in texts, saves the choice and announces the refresh;
 * failure puts the previous language back. The wait form stays up from the request until one of
 * these outcomes has been handled. ChooseStartLanguage() is separate from that path and derives a
 * language from a stored name and a culture name.
 */
#include "game/data/SettingManager.h"

#include <algorithm>
#include <cctype>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/TimerManager.h"
#include "framework/EventSystem.h"
#include "framework/FrameworkCore.h"
#include "framework/LoadDictionaryFailureEventArgs.h"
#include "framework/LoadDictionarySuccessEventArgs.h"
#include "framework/LocalizationComponent.h"
#include "framework/SettingComponent.h"
#include "game/app/BuiltinDataComponent.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/app/QKNotification.h"
#include "game/data/AssetUtility.h"
#include "game/resources/LoadingWaitForm.h"

namespace game {
namespace {

// Combined with the object's address, these form the keys under which the two handlers are
// subscribed and later removed.
enum HandlerTag : std::uintptr_t { kSuccess = 1, kFailure = 2 };

std::string Upper(std::string_view text) {
    std::string out(text);
    // The parameter is unsigned char because std::toupper is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    return out;
}

}  // namespace

SettingManager::SettingManager()
    : m_LanguageFitter{framework::Language::English, framework::Language::Japanese, framework::Language::Russian,
                       framework::Language::ChineseSimplified},
      m_Lanauages{{framework::Language::English, "English"},
                  {framework::Language::Japanese, "日本語"},
                  {framework::Language::Russian, "Русский"},
                  {framework::Language::ChineseSimplified, "简体中文"}} {}

void SettingManager::InitDataNow() {
    Unsubscribe();
    Subscribe();
}

void SettingManager::DoDestroy() {
    Unsubscribe();
    m_Reloading = false;
    m_Switching = false;
}

void SettingManager::Subscribe() {
    if (m_Subscribed) return;
    auto& events = GameEntry::Event();
    // Dictionary events also arrive for reads started elsewhere, so the handlers react only when
    // the user data is this very object. The pointer form of any_cast yields null for another type
    // instead of throwing.
    const auto isMine = [this](const std::any& userData) {
        const auto* owner = std::any_cast<SettingManager*>(&userData);
        return owner != nullptr && *owner == this;
    };
    events.Subscribe(framework::LoadDictionarySuccessEventArgs::EventId, {this, kSuccess},
                     [this, isMine](const void*, const framework::GameEventArgs& e) {
                         const auto& args = static_cast<const framework::LoadDictionarySuccessEventArgs&>(e);
                         if (isMine(args.UserData)) OnLoaded(args.DictionaryAssetName);
                     });
    events.Subscribe(framework::LoadDictionaryFailureEventArgs::EventId, {this, kFailure},
                     [this, isMine](const void*, const framework::GameEventArgs& e) {
                         const auto& args = static_cast<const framework::LoadDictionaryFailureEventArgs&>(e);
                         if (isMine(args.UserData)) OnFailed(args.DictionaryAssetName, args.ErrorMessage);
                     });
    m_Subscribed = true;
}

void SettingManager::Unsubscribe() {
    if (!m_Subscribed || !GameEntry::HasCore()) return;
    auto& events = GameEntry::Event();
    events.Unsubscribe(framework::LoadDictionarySuccessEventArgs::EventId, {this, kSuccess});
    events.Unsubscribe(framework::LoadDictionaryFailureEventArgs::EventId, {this, kFailure});
    m_Subscribed = false;
}

// True means the language is not on the supported list and is to be rejected.
bool SettingManager::IsFilter(framework::Language language) const {
    return std::find(m_LanguageFitter.begin(), m_LanguageFitter.end(), language) == m_LanguageFitter.end();
}

std::string SettingManager::DisplayName(framework::Language language) const {
    for (const auto& [lang, name] : m_Lanauages) {
        if (lang == language) return name;
    }
    // A language without an entry in the table is shown under the framework's own name for it.
    return framework::ToString(language);
}

void SettingManager::LoadDictionary(const std::string& dictionaryName) {
    // Subscribing comes before the read so that its result cannot be missed, even if InitDataNow()
    // was never called.
    Subscribe();
    LoadingWaitForm::Show(true);
    m_Reloading = true;
    auto& localization = GameEntry::Localization();
    localization.FreeCachedBytes();
    const std::string assetName = AssetUtility::GetDictionaryAsset(framework::ToString(localization.GetLanguage()),
                                                                   dictionaryName, QKLoadType::Json);
    // The user data must hold exactly a SettingManager*, since isMine() compares against that
    // type.
    localization.ReadData(assetName, 100, std::any(this), framework::LocalizationComponent::ReadMode::Replace);
}

void SettingManager::ChangeLanguage(framework::Language language) {
    auto& localization = GameEntry::Localization();
    if (language == localization.GetLanguage() || IsFilter(language)) return;
    // Remembers the language from before the first of several overlapping switches. Going from
    // English to Japanese and then to Russian before a result arrives keeps English as the one to
    // return to.
    if (!m_Switching) m_PreviousLanguage = localization.GetLanguage();
    m_Switching = true;
    // Has to precede LoadDictionary(), which builds the asset name from the current language.
    localization.SetLanguage(language);
    LoadDictionary("Default");
}

void SettingManager::OnLoaded(const std::string& /*assetName*/) {
    m_Reloading = false;
    auto& localization = GameEntry::Localization();
    // The launch texts live in the built-in dictionary; they join the new table.
    if (GameEntry::HasCore() && GameEntry::Core().GetComponent<BuiltinDataComponent>() != nullptr) {
        const std::string& builtin = GameEntry::Core().GetComponent<BuiltinDataComponent>()->DefaultDictionaryText();
        // Parsed after the new table has arrived, because the read uses Replace mode and would
        // drop texts added earlier.
        if (!builtin.empty() && !localization.ParseData(builtin)) {
            engine::Log::Warning("Parse default dictionary failure.");
        }
    }
    // The choice is stored only once its dictionary has loaded, so a failed switch leaves the
    // saved language as it was. A plain reload skips this step.
    if (m_Switching) {
        m_Switching = false;
        auto& setting = GameEntry::Setting();
        setting.SetString(Constant::Setting::Language, framework::ToString(localization.GetLanguage()));
        setting.Save();
    }
    const auto refresh = [] {
        LoadingWaitForm::Show(false);
        QKNotification::Push(nullptr, Constant::Notification::EventId_Common, Constant::Notification::Refresh_Language);
    };
    engine::App* app = engine::App::Current();
    // Without a running app there is no timer to wait on, so the refresh happens at once.
    if (app == nullptr) {
        refresh();
        return;
    }
    app->Timers().Once(RefreshDelaySeconds, refresh, engine::TimerManager::Clock::Real,
                       engine::TimerManager::OwnedBy(m_TimerOwner));
}

void SettingManager::OnFailed(const std::string& assetName, const std::string& message) {
    m_Reloading = false;
    engine::Log::Error("Can not load dictionary '" + assetName + "' from '" + assetName + "' with error message '" +
                       message + "'.");
    // Only a switch has a language to restore; a failed plain reload keeps the current one.
    if (m_Switching) {
        m_Switching = false;
        GameEntry::Localization().SetLanguage(m_PreviousLanguage);
    }
    LoadingWaitForm::Show(false);
}

// An unknown stored name counts as English. A stored ChineseSimplified is decided again from the
// culture name: "zh-CN" keeps it, "ja-JP" gives Japanese and "en-US" gives English. Other stored
// languages ignore the culture and pass if they are supported.
framework::Language SettingManager::ChooseStartLanguage(std::string_view storedName,
                                                        std::string_view cultureName) const {
    using framework::Language;
    const auto parsed = framework::ParseLanguage(storedName);
    const Language stored = parsed.value_or(Language::English);
    if (stored == Language::ChineseSimplified) {
        const std::string culture = Upper(cultureName);
        if (culture.find("JP") != std::string::npos) return Language::Japanese;
        if (culture.find("CN") != std::string::npos) return Language::ChineseSimplified;
        return Language::English;
    }
    return IsFilter(stored) ? Language::English : stored;
}

}  // namespace game
