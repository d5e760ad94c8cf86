#pragma once
// The build's authored configuration: identity and versions, the data load type, server
// base addresses, feature switches and ad view switches. Read once at start-up from the
// configuration file of the shipped resource tree; the game reads it by key.
//
// Server addresses are settings, not code: the file names them, "{ContentDir}" in a value
// stands for the generated content folder, and SetNetConfig() overrides one at run time
// (command line, tests).

#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "framework/FrameworkComponent.h"
#include "game/data/QKGroup.h"
#include "game/data/QKLoadType.h"

namespace engine {
class Node;
}

namespace game {

class QKConfigComponent final : public framework::FrameworkComponent {
public:
    static constexpr const char* ConfigAsset = "Assets/GameMain/Builtin/QKConfig.json";

    const char* Name() const override { return "QKConfig"; }

    // Reads the configuration text. A missing or malformed file is reported and leaves the
    // defaults in place (false).
    bool LoadFromText(std::string_view text, std::string* error = nullptr);
    bool LoadFromFile(const std::filesystem::path& file);
    // The folder that "{ContentDir}" in addresses stands for.
    void SetContentDir(std::string dir) { m_ContentDir = std::move(dir); }

    // Server base addresses by name.
    std::string NetConfig(std::string_view name) const;
    void SetNetConfig(std::string_view name, std::string_view value);
    const std::unordered_map<std::string, std::string>& NetConfigs() const { return netConfigs; }

    bool CustomBool(std::string_view key) const;
    // Sets (or adds) a custom switch, as a launch option does.
    void SetCustomBool(std::string_view key, bool value);
    std::string CustomStr(std::string_view key) const;
    engine::Node* CustomObject(std::string_view key) const;
    // These throw std::out_of_range for a key the build does not author.
    int CustomInt(std::string_view key) const;
    float CustomFloat(std::string_view key) const;
    std::array<float, 3> CustomVec3(std::string_view key) const;
    std::string CustomSprite(std::string_view key) const;
    std::string CustomFont(std::string_view key) const;

    bool AdConfigBool(std::string_view key) const;
    std::string AdConfigStr(std::string_view key) const;
    engine::Node* AdConfigObject(std::string_view key) const;
    int AdConfigInt(std::string_view key) const;
    float AdConfigFloat(std::string_view key) const;
    std::array<float, 3> AdConfigVec3(std::string_view key) const;
    std::string AdConfigSprite(std::string_view key) const;
    std::string AdConfigFont(std::string_view key) const;

    // OnlyTextInEditor is read as Bytes.
    QKLoadType GetLoadType() const;
    std::string DeviceUniqueIdentifier() const;
    const std::string& OpenIdUniqueIdentifier() const { return DebugOpenId; }
    void SetOpenIdUniqueIdentifier(std::string id) { DebugOpenId = std::move(id); }
    bool IsGM() const { return CustomBool("IsGM"); }
    bool IsDebug() const { return CustomBool("isDebug"); }
    bool IsLogLocalWriter() const { return CustomBool("LogLocalWriter"); }
    bool IsShowNetLog() const;

    // Reloads the named dictionary of the current language (drops every text first).
    void LoadDictionary(const std::string& dictionaryName);
    void Unsubscribe();

    std::string ChannelName = "default";
    QKLoadType LoadType = QKLoadType::OnlyTextInEditor;
    int DataVersion = 1;
    int CodeVersion = 1;
    std::string VersionName = "1.0.0";
    int GameId = 1;
    bool IsDebugTestUrl = false;
    bool IsDebugDeviceID = false;
    std::string DebugDeviceUniqueID = "DebugDeviceUniqueID";
    bool IsDebugOpenId = false;
    std::string DebugOpenId = "123456";

    std::unordered_map<std::string, std::string> netConfigs;
    std::unordered_map<std::string, std::string> mAbTestDic;
    std::unordered_map<std::string, std::string> mQrConfigs;
    std::unordered_map<std::string, QKGroup> mCustomDic;
    std::unordered_map<std::string, QKGroup> mAdConfigDic;
    std::unordered_map<std::string, std::string> mTestDeviceIds;

private:
    static const QKGroup* Find(const std::unordered_map<std::string, QKGroup>& dict, std::string_view key);
    static const QKGroup& Require(const std::unordered_map<std::string, QKGroup>& dict, std::string_view key);
    static engine::Node* FindNode(const QKGroup* group);
    std::string Expand(const std::string& value) const;

    std::string m_ContentDir;
    bool m_Subscribed = false;
};

}  // namespace game
