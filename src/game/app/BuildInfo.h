#pragma once
// The build record: this build's versions and the addresses of the version record and the
// store pages. Built into the application and also served in the version URL document.

#include <optional>
#include <string>
#include <string_view>

namespace game {

struct BuildInfo {
    std::string mGameVersion;
    int mInternalGameVersion = 0;
    std::string mNewVersion;
    std::string mResourceVersionName;
    std::string mCheckVersionUrl;
    std::string mCheckVersionIosUrl;
    std::string mCheckVersionAndroidUrl;
    std::string mStandaloneAppUrl;
    std::string mIosAppUrl;
    int mStronger = 0;
    int mShenhe = 0;
    std::string mAndroidAppUrl;
    std::string mEND_OF_JSON;

    const std::string& NewVersion() const { return mNewVersion; }
    const std::string& CheckVersionUrl() const { return mCheckVersionUrl; }
    const std::string& CheckVersionIosUrl() const { return mCheckVersionIosUrl; }
    const std::string& CheckVersionAndroidUrl() const { return mCheckVersionAndroidUrl; }
    const std::string& StandaloneAppUrl() const { return mStandaloneAppUrl; }
    const std::string& IosAppUrl() const { return mIosAppUrl; }
    const std::string& AndroidAppUrl() const { return mAndroidAppUrl; }
    int Stronger() const { return mStronger; }
    int Shenhe() const { return mShenhe; }

    // The record of a JSON object text; nullopt when the text is not one.
    static std::optional<BuildInfo> Parse(std::string_view text);
};

// The version record: whether the application must be replaced, the newest versions and
// where the resources and their version list are.
struct VersionInfo {
    bool ForceGameUpdate = false;
    std::string LatestGameVersion;
    std::string InternalGameVersion;
    int InternalResourceVersion = 0;
    std::string GameUpdateUrl;
    std::string GameUpdateTestUrl;
    int VersionListLength = 0;
    int VersionListHashCode = 0;
    int VersionListZipLength = 0;
    int VersionListZipHashCode = 0;

    static std::optional<VersionInfo> Parse(std::string_view text);
};

}  // namespace game
