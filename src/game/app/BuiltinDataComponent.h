#pragma once
// Data that must exist before any resource is loaded: the build record, the built-in
// version record (the offline fallback of the version check) and the default dictionary.
// They are text files of the shipped tree read at start-up.

#include <filesystem>
#include <optional>
#include <string>

#include "framework/FrameworkComponent.h"
#include "game/app/BuildInfo.h"

namespace game {

class BuiltinDataComponent final : public framework::FrameworkComponent {
public:
    static constexpr const char* BuildInfoAsset = "Assets/GameMain/Builtin/BuildInfo.json";
    static constexpr const char* VersionInfoAsset = "Assets/GameMain/Builtin/VersionInfo.json";
    static constexpr const char* DefaultDictionaryAsset = "Assets/GameMain/Builtin/DefaultDictionary.json";

    const char* Name() const override { return "BuiltinData"; }

    // Reads the three texts from the shipped resource folder (a missing file leaves its
    // text empty).
    void LoadFrom(const std::filesystem::path& resourceRoot);

    void InitBuildInfo();
    void InitDefaultDictionary();

    const std::optional<BuildInfo>& GetBuildInfo() const { return m_BuildInfo; }
    const std::optional<VersionInfo>& GetVersionInfo() const { return mVersionInfo; }
    const std::string& DefaultDictionaryText() const { return m_DefaultDictionaryTextAsset; }

    std::string m_BuildInfoTextAsset;
    std::string m_DefaultDictionaryTextAsset;
    std::string mAndroidBuildInfoTextAsset;

private:
    std::optional<BuildInfo> m_BuildInfo;
    std::optional<VersionInfo> mVersionInfo;
};

}  // namespace game
