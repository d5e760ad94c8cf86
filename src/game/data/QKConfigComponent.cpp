/*
 * Holds the game's configuration, read from JSON, and answers look-ups by key. LoadFromFile passes
 * the file's text to LoadFromText, which fills a temporary component and copies it over only when
 * everything has been read. Custom and ad settings are QKGroup records in two maps that share the
 * same look-up helpers: some getters fall back to an empty value, others throw on an unknown key.
 * LoadDictionary starts a localization read, whose outcome comes back through event handlers that
 * remove themselves.
 */
#include "game/data/QKConfigComponent.h"

#include "engine/JsonRead.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "engine/App.h"
#include "engine/Log.h"
#include "framework/EventSystem.h"
#include "framework/LoadDictionaryFailureEventArgs.h"
#include "framework/LoadDictionarySuccessEventArgs.h"
#include "framework/LocalizationComponent.h"
#include "game/app/Constant.h"
#include "game/app/GameEntryBase.h"
#include "game/app/QKNotification.h"
#include "game/data/AssetUtility.h"
#include "game/platform/PlatformComponentBase.h"

namespace game {
namespace {

// Paired with the component's address, the tag identifies a handler, so that Unsubscribe can name
// the same two again.
enum HandlerTag : std::uintptr_t { kDictionarySuccess = 1, kDictionaryFailure = 2 };

// The match is exact. Any other name, "text" or a misspelling for instance, quietly becomes
// OnlyTextInEditor, which GetLoadType turns into Bytes.
QKLoadType ParseLoadType(const std::string& name) {
    if (name == "Text") return QKLoadType::Text;
    if (name == "Bytes") return QKLoadType::Bytes;
    if (name == "Json") return QKLoadType::Json;
    return QKLoadType::OnlyTextInEditor;
}

// An unknown name gives nullopt rather than a default, so that ParseGroup can refuse it with the
// key in the message. Names are matched exactly as spelled in the table.
std::optional<QKGroup::DataType> ParseType(const std::string& name) {
    using T = QKGroup::DataType;
    static const std::pair<const char*, T> kTypes[] = {
        {"String", T::String}, {"Font", T::Font}, {"Sprite", T::Sprite},       {"Int", T::Int},
        {"Bool", T::Bool},     {"Vector3", T::Vector3}, {"Float", T::Float}, {"GamObject", T::GamObject}};
    for (const auto& [n, t] : kTypes) {
        if (name == n) return t;
    }
    return std::nullopt;
}

// A group value is either a plain JSON value (its type follows from it) or an object
// {"type": "...", "value": ..., "tooltip": "..."}.
QKGroup ParseGroup(const std::string& key, const nlohmann::json& j) {
    using T = QKGroup::DataType;
    QKGroup g;
    g.m_Name = key;
    nlohmann::json value = j;
    std::optional<T> type;
    if (j.is_object()) {
        // "type" and "value" are required, as at() throws when either is absent; "tooltip" may be
        // left out.
        const auto typeName = j.at("type").get<std::string>();
        type = ParseType(typeName);
        if (!type) throw std::runtime_error("unknown value type '" + typeName + "' of '" + key + "'");
        value = j.at("value");
        g.m_Tooltip = j.value("tooltip", std::string());
    } else if (j.is_boolean()) {
        // Plain values can only become Bool, Int, Float, Vector3 or String. Font, Sprite and
        // GamObject need the object form.
        type = T::Bool;
    } else if (j.is_number_integer()) {
        // This test has to come before is_number, which is true for integers too: 2 becomes Int
        // and 2.0 becomes Float. To store a whole number as a Float, use the object form with type
        // "Float".
        type = T::Int;
    } else if (j.is_number()) {
        type = T::Float;
    } else if (j.is_array()) {
        // Any array is taken for a vector here; its length is checked further down.
        type = T::Vector3;
    } else {
        // A null lands here too, and the string conversion below then throws, which fails the
        // whole load.
        type = T::String;
    }
    g.m_Type = *type;
    // Only the field of the group's own type is filled. A getter of another type does not convert:
    // CustomFloat on a plain 2 returns the untouched mFloatValue, not 2.0.
    switch (g.m_Type) {
        case T::String: g.mStrValue = value.get<std::string>(); break;
        case T::Font: g.mFontValue = value.get<std::string>(); break;
        case T::Sprite: g.mSpriteValue = value.get<std::string>(); break;
        case T::Int:
            g.mIntValue = engine::JsonRead::NumberOrThrow<int>(value, key);
            break;
        case T::Bool: g.mBoolValue = value.get<bool>(); break;
        case T::Float:
            g.mFloatValue = engine::JsonRead::NumberOrThrow<float>(value, key);
            break;
        case T::GamObject: g.mGameObjcet = value.get<std::string>(); break;
        case T::Vector3: {
            // Exactly three elements are accepted, so [1, 2] and [1, 2, 3, 4] both fail the load.
            if (!value.is_array() || value.size() != 3) {
                throw std::runtime_error("'" + key + "' needs three numbers");
            }
            g.mVec3Value = {engine::JsonRead::NumberOrThrow<float>(value[0], key),
                            engine::JsonRead::NumberOrThrow<float>(value[1], key),
                            engine::JsonRead::NumberOrThrow<float>(value[2], key)};
            break;
        }
    }
    return g;
}

// A missing member leaves the map as it is, while a value that is not a string throws and so fails
// the whole configuration.
void ReadStrings(const nlohmann::json& root, const char* member, std::unordered_map<std::string, std::string>& out) {
    if (!root.contains(member)) return;
    for (const auto& [k, v] : root.at(member).items()) out[k] = v.get<std::string>();
}

// As with ReadStrings, the member is optional, but one malformed group rejects the whole text.
void ReadGroups(const nlohmann::json& root, const char* member, std::unordered_map<std::string, QKGroup>& out) {
    if (!root.contains(member)) return;
    for (const auto& [k, v] : root.at(member).items()) out[k] = ParseGroup(k, v);
}

}  // namespace

bool QKConfigComponent::LoadFromText(std::string_view text, std::string* error) {
    try {
        const auto root = engine::JsonRead::ParseOrThrow(text);
        if (!root.is_object()) throw engine::JsonReadError("not a JSON object");
        // This fresh component supplies the defaults. A member absent from the text therefore goes
        // back to its default, even if an earlier load had set it.
        QKConfigComponent loaded;
        loaded.m_ContentDir = m_ContentDir;
        // Each setting passes through two places: it is read into loaded here and moved to this
        // component below. A new field needs both lines, or its value is lost when loaded goes out
        // of scope.
        loaded.ChannelName = engine::JsonRead::Value(root, "ChannelName", loaded.ChannelName);
        loaded.LoadType = ParseLoadType(
            engine::JsonRead::Value(root, "LoadType", std::string("OnlyTextInEditor")));
        loaded.DataVersion = engine::JsonRead::Value(root, "DataVersion", loaded.DataVersion);
        loaded.CodeVersion = engine::JsonRead::Value(root, "CodeVersion", loaded.CodeVersion);
        loaded.VersionName = engine::JsonRead::Value(root, "VersionName", loaded.VersionName);
        loaded.GameId = engine::JsonRead::Value(root, "GameId", loaded.GameId);
        loaded.IsDebugTestUrl =
            engine::JsonRead::Value(root, "IsDebugTestUrl", loaded.IsDebugTestUrl);
        loaded.IsDebugDeviceID =
            engine::JsonRead::Value(root, "IsDebugDeviceID", loaded.IsDebugDeviceID);
        loaded.DebugDeviceUniqueID =
            engine::JsonRead::Value(root, "DebugDeviceUniqueID", loaded.DebugDeviceUniqueID);
        loaded.IsDebugOpenId = engine::JsonRead::Value(root, "IsDebugOpenId", loaded.IsDebugOpenId);
        loaded.DebugOpenId = engine::JsonRead::Value(root, "DebugOpenId", loaded.DebugOpenId);
        // The maps come from the text as a whole: entries set earlier, through SetNetConfig or
        // SetCustomBool for example, do not survive a successful load.
        ReadStrings(root, "NetConfigs", loaded.netConfigs);
        ReadStrings(root, "AbTest", loaded.mAbTestDic);
        ReadStrings(root, "QrConfigs", loaded.mQrConfigs);
        ReadStrings(root, "TestDeviceIds", loaded.mTestDeviceIds);
        ReadGroups(root, "Custom", loaded.mCustomDic);
        ReadGroups(root, "AdConfig", loaded.mAdConfigDic);
        // Only a fully read file replaces the defaults.
        ChannelName = std::move(loaded.ChannelName);
        LoadType = loaded.LoadType;
        DataVersion = loaded.DataVersion;
        CodeVersion = loaded.CodeVersion;
        VersionName = std::move(loaded.VersionName);
        GameId = loaded.GameId;
        IsDebugTestUrl = loaded.IsDebugTestUrl;
        IsDebugDeviceID = loaded.IsDebugDeviceID;
        DebugDeviceUniqueID = std::move(loaded.DebugDeviceUniqueID);
        IsDebugOpenId = loaded.IsDebugOpenId;
        DebugOpenId = std::move(loaded.DebugOpenId);
        netConfigs = std::move(loaded.netConfigs);
        mAbTestDic = std::move(loaded.mAbTestDic);
        mQrConfigs = std::move(loaded.mQrConfigs);
        mTestDeviceIds = std::move(loaded.mTestDeviceIds);
        mCustomDic = std::move(loaded.mCustomDic);
        mAdConfigDic = std::move(loaded.mAdConfigDic);
        return true;
    } catch (const std::exception& e) {
        // Reached from any throw above, before this component's settings have been touched. The
        // caller gets the same message as the log if it passed a string for it.
        const std::string message = std::string("Configuration is malformed: ") + e.what();
        engine::Log::Error(message);
        if (error) *error = message;
        return false;
    }
}

// False means that the current settings were kept, whether the file could not be opened or its
// text was malformed.
bool QKConfigComponent::LoadFromFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Log::Error("Configuration file '" + file.string() + "' can not be read; using defaults.");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    if (!LoadFromText(text.str(), &error)) {
        // LoadFromText has already logged the reason; this second entry adds which file it was.
        engine::Log::Error("Configuration file '" + file.string() + "': " + error);
        return false;
    }
    return true;
}

std::string QKConfigComponent::Expand(const std::string& value) const {
    static constexpr std::string_view kToken = "{ContentDir}";
    std::string out = value;
    for (auto pos = out.find(kToken); pos != std::string::npos; pos = out.find(kToken, pos)) {
        out.replace(pos, kToken.size(), m_ContentDir);
        // Stepping over the inserted directory keeps the loop finite even if that directory
        // contains the token itself. With the directory "/data", "{ContentDir}/a" becomes
        // "/data/a" and the search resumes at 5, on "/a".
        pos += m_ContentDir.size();
    }
    return out;
}

// The token is expanded at each read, so the map keeps the raw text and values from SetNetConfig
// are expanded as well. An unknown name and an empty entry both give an empty string.
std::string QKConfigComponent::NetConfig(std::string_view name) const {
    const auto it = netConfigs.find(std::string(name));
    return it == netConfigs.end() ? std::string() : Expand(it->second);
}

void QKConfigComponent::SetNetConfig(std::string_view name, std::string_view value) {
    netConfigs[std::string(name)] = std::string(value);
}

// The pointer leads into the map, so it must not be kept across a load, which replaces the maps.
const QKGroup* QKConfigComponent::Find(const std::unordered_map<std::string, QKGroup>& dict, std::string_view key) {
    const auto it = dict.find(std::string(key));
    return it == dict.end() ? nullptr : &it->second;
}

// For the getters that have no fallback: an unknown key throws std::out_of_range, so callers must
// know that the key is configured.
const QKGroup& QKConfigComponent::Require(const std::unordered_map<std::string, QKGroup>& dict,
                                          std::string_view key) {
    const QKGroup* g = Find(dict, key);
    if (g == nullptr) throw std::out_of_range("The given key '" + std::string(key) + "' was not present in the dictionary.");
    return *g;
}

// Accepts null, so the result of Find can be passed straight in. The node is looked up anew at
// each call, and the result is null when the group has no path or no App is running.
engine::Node* QKConfigComponent::FindNode(const QKGroup* group) {
    if (group == nullptr || group->mGameObjcet.empty()) return nullptr;
    engine::App* app = engine::App::Current();
    return app ? app->Find(group->mGameObjcet) : nullptr;
}

// An unknown key is created on the spot. For a known one only the bool changes; its type and other
// values stay.
void QKConfigComponent::SetCustomBool(std::string_view key, bool value) {
    mCustomDic[std::string(key)].mBoolValue = value;
}

// A missing key reads as false, just like one set to false.
bool QKConfigComponent::CustomBool(std::string_view key) const {
    const QKGroup* g = Find(mCustomDic, key);
    return g && g->mBoolValue;
}
std::string QKConfigComponent::CustomStr(std::string_view key) const {
    const QKGroup* g = Find(mCustomDic, key);
    return g ? g->mStrValue : std::string();
}
engine::Node* QKConfigComponent::CustomObject(std::string_view key) const { return FindNode(Find(mCustomDic, key)); }
// From here to CustomFont the getters go through Require and throw on an unknown key, unlike the
// three above.
int QKConfigComponent::CustomInt(std::string_view key) const { return Require(mCustomDic, key).mIntValue; }
float QKConfigComponent::CustomFloat(std::string_view key) const { return Require(mCustomDic, key).mFloatValue; }
std::array<float, 3> QKConfigComponent::CustomVec3(std::string_view key) const {
    return Require(mCustomDic, key).mVec3Value;
}
std::string QKConfigComponent::CustomSprite(std::string_view key) const { return Require(mCustomDic, key).mSpriteValue; }
std::string QKConfigComponent::CustomFont(std::string_view key) const { return Require(mCustomDic, key).mFontValue; }

// The ad getters follow the custom ones rule for rule, but read mAdConfigDic: bool, string and
// object tolerate a missing key.
bool QKConfigComponent::AdConfigBool(std::string_view key) const {
    const QKGroup* g = Find(mAdConfigDic, key);
    return g && g->mBoolValue;
}
std::string QKConfigComponent::AdConfigStr(std::string_view key) const {
    const QKGroup* g = Find(mAdConfigDic, key);
    return g ? g->mStrValue : std::string();
}
engine::Node* QKConfigComponent::AdConfigObject(std::string_view key) const { return FindNode(Find(mAdConfigDic, key)); }
// These throw on an unknown ad key, as their custom counterparts do.
int QKConfigComponent::AdConfigInt(std::string_view key) const { return Require(mAdConfigDic, key).mIntValue; }
float QKConfigComponent::AdConfigFloat(std::string_view key) const { return Require(mAdConfigDic, key).mFloatValue; }
std::array<float, 3> QKConfigComponent::AdConfigVec3(std::string_view key) const {
    return Require(mAdConfigDic, key).mVec3Value;
}
std::string QKConfigComponent::AdConfigSprite(std::string_view key) const { return Require(mAdConfigDic, key).mSpriteValue; }
std::string QKConfigComponent::AdConfigFont(std::string_view key) const { return Require(mAdConfigDic, key).mFontValue; }

// OnlyTextInEditor is never handed out: it counts as Bytes, which is also the outcome when the
// configuration names no load type.
QKLoadType QKConfigComponent::GetLoadType() const {
    return LoadType == QKLoadType::OnlyTextInEditor ? QKLoadType::Bytes : LoadType;
}

// Outside the debug setting the identifier depends on the channel alone: the channel "demo" gives
// "desktop-demo".
std::string QKConfigComponent::DeviceUniqueIdentifier() const {
    return IsDebugDeviceID ? DebugDeviceUniqueID : std::string("desktop-") + ChannelName;
}

// The platform has to be present before it is asked. Its debug mode turns the log on whatever the
// configuration says; otherwise the custom key "ShowNetLog" decides, and its absence means off.
bool QKConfigComponent::IsShowNetLog() const {
    if (!GameEntryBase::HasPlatform()) return false;
    if (GameEntryBase::Platform().IsDebugMode()) return true;
    return CustomBool("ShowNetLog");
}

void QKConfigComponent::LoadDictionary(const std::string& dictionaryName) {
    auto& localization = GameEntryBase::Localization();
    auto& events = GameEntryBase::Event();
    // The handlers are in place before ReadData is called, so an outcome raised during that call
    // is still heard. The flag prevents a second pair while one is waiting.
    if (!m_Subscribed) {
        const auto isMine = [this](const std::any& userData) {
            // The event reaches handlers for other reads too, so the user data tells whose it is.
            // any_cast needs the exact pointer type, which matches the std::any(this) given to
            // ReadData; a pointer to const would not be recognised.
            const auto* owner = std::any_cast<QKConfigComponent*>(&userData);
            return owner != nullptr && *owner == this;
        };
        events.Subscribe(framework::LoadDictionarySuccessEventArgs::EventId, {this, kDictionarySuccess},
                         [this, isMine](const void*, const framework::GameEventArgs& e) {
                             const auto& args = static_cast<const framework::LoadDictionarySuccessEventArgs&>(e);
                             if (!isMine(args.UserData)) return;
                             // Unsubscribing comes before the push, so a listener that calls
                             // LoadDictionary again in response gets fresh handlers.
                             Unsubscribe();
                             QKNotification::Push(this, Constant::Notification::EventId_Dictionary,
                                                  Constant::Notification::Language);
                             engine::Log::Info("Load dictionary '" + args.DictionaryAssetName + "' OK.");
                         });
        events.Subscribe(framework::LoadDictionaryFailureEventArgs::EventId, {this, kDictionaryFailure},
                         [this, isMine](const void*, const framework::GameEventArgs& e) {
                             const auto& args = static_cast<const framework::LoadDictionaryFailureEventArgs&>(e);
                             if (!isMine(args.UserData)) return;
                             // A failure is only logged; no notification is pushed, so listeners
                             // hear of successful loads alone.
                             Unsubscribe();
                             engine::Log::Error("Can not load dictionary '" + args.DictionaryAssetName + "' from '" +
                                                args.DictionaryAssetName + "' with error message '" +
                                                args.ErrorMessage + "'.");
                         });
        m_Subscribed = true;
    }
    // The dictionary is requested as JSON whatever LoadType says. For the language "English" and
    // the name "Default" the path ends in "Localization/English/Dictionaries/Default.json".
    const std::string assetName = AssetUtility::GetDictionaryAsset(
        framework::ToString(localization.GetLanguage()), dictionaryName, QKLoadType::Json);
    engine::Log::Info(assetName);
    // The texts in use are replaced only once the whole new dictionary has been read, so a
    // failed read leaves every text the game had.
    localization.ReadData(assetName, 100, std::any(this), framework::LocalizationComponent::ReadMode::Replace);
}

void QKConfigComponent::Unsubscribe() {
    // Does nothing when no handlers are registered, so it may be called repeatedly. Without the
    // core the event component is not touched, and m_Subscribed keeps its value.
    if (!m_Subscribed || !GameEntryBase::HasCore()) return;
    auto& events = GameEntryBase::Event();
    // Both handlers go together whichever outcome arrived, and the tags must be those used when
    // subscribing.
    events.Unsubscribe(framework::LoadDictionarySuccessEventArgs::EventId, {this, kDictionarySuccess});
    events.Unsubscribe(framework::LoadDictionaryFailureEventArgs::EventId, {this, kDictionaryFailure});
    m_Subscribed = false;
}

}  // namespace game
