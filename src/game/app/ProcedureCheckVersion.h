#pragma once
// The version check of the launch chain: asks the version server (two GET requests, the
// version URL document and the version record) whether the application must be replaced
// and where the current resources are, points the resource manager at them and brings its
// version list up to date, then hands over to the resource update. Offline, and when the
// network is not required, it falls back on the version record built into the
// application. Re-entered from the main procedure while the game runs, it only records
// that an update is available.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/ResourceUpdater.h"
#include "game/app/BuildInfo.h"
#include "game/app/ProcedureBase.h"

namespace framework {
class GameEventArgs;
}

namespace game {

class ProcedureCheckVersion : public ProcedureBase {
public:
    // Automatic retries of a failed request or list download before the player is asked.
    static constexpr int MaxRetryTime = 3;

    ProcedureCheckVersion();
    ~ProcedureCheckVersion() override;

    bool UseNativeDialog() const override { return true; }
    void OnEnter(ProcedureOwner& owner) override;
    void OnUpdate(ProcedureOwner& owner, float elapseSeconds, float realElapseSeconds) override;
    void OnLeave(ProcedureOwner& owner, bool isShutdown) override;

    // "1_0_0" of the configured VersionName "1.0.0" (cached); empty unless it has three parts.
    static std::string GetMainVersionName();
    // "{0}_{1}_{2}_{3}" of a three-part game version and the record's InternalResourceVersion;
    // empty otherwise.
    static std::string GetResourceVersionName(const std::string& lastGameVersion,
                                              int internalResourceVersion);
    static std::string GetPlatformPath();
    // The version record's address of a build record: the platform's address when the
    // platform's store page is set, else the default; the default too when that is empty.
    static std::string GetCheckVersionUrl(const BuildInfo& info);
    static std::string GetAppUrl(const BuildInfo& info);
    // The version URL document's address: "{base}version_{main}/versionInfo.txt?time={ms}".
    static std::string VersionUrlRequestPath(const std::string& baseUrl, std::int64_t timeMillis);
    // The resource download base: update address + resource version + platform, "/"-joined.
    static std::string ResourceDownloadBase(const std::string& updateUrl,
                                            const std::string& resVersion);
    // Opens the store page of a forced update (the system browser; tests replace it).
    static std::function<bool(const std::string&)>& UrlOpener();
    // The download base of an offline start: the read-only resource folder, "/"-separated.
    static std::string ReadOnlyUpdateBase();
    // Whether the game runs on the built-in version record (started without the server).
    static bool StartedOffline();
    // The version server can be asked now: a network is up, or the server is on this
    // machine (file://, loopback).
    static bool VersionServerReachable();
    // Forgets the cached version names (a new configuration in the same process: tests).
    static void ResetStatics();

    static inline std::string mCurMainVersion;
    static inline std::string mCurResVersion;
    // The resource version the game runs on, as the version lines show it (1_2_3_45): the
    // server's once the check has read it, else the built-in record's; empty without either.
    static std::string CurrentResourceVersion();

    // What the procedure is doing (tests and diagnostics).
    const std::optional<VersionInfo>& CurrentVersionInfo() const { return m_VersionInfo; }
    const std::optional<BuildInfo>& CurrentBuildInfo() const { return m_BuildInfo; }
    int RetryCount() const { return RetryTime; }
    int RequestStage() const { return mRequestVInfo; }
    bool NeedCheckNetwork() const { return mNeedCheckNetwork; }

private:
    enum class Next { None, Preload, UpdateResource, Main };

    void Subscribe();
    void Unsubscribe();
    void CheckNetwork();
    void UseLocalInfo();
    // In the background run: no prompt and no fallback; back to the main procedure.
    bool GiveUpInBackground();
    // The address the version documents are asked from (the test address in debug mode).
    static std::string VersionServerBase();
    void RequestVersionUrl();
    void RequestVersionInfo();
    void OnWebRequestSuccess(const framework::GameEventArgs& e);
    void OnWebRequestFailure(const framework::GameEventArgs& e);
    void OnVersionUrlDocument(std::string_view text);
    void OnVersionRecord(std::string_view text);
    // Falls back on the built-in record when no network is required, else asks the player
    // to run `retry`.
    void FallBackOrPrompt(void (ProcedureCheckVersion::*retry)());
    void SetDownloadBase();
    void CheckVersionList();
    void OnUpdateVersionListSuccess(const std::string& downloadPath,
                                    const std::string& downloadUri);
    void OnUpdateVersionListFailure(const std::string& downloadUri,
                                    const std::string& errorMessage);
    void GotoNextProcedure();
    void GotoUpdateApp();
    void ShowNewVersionNotice();
    // The one-button prompt of the built-in dialog; the press runs `onConfirm` a second later.
    void ShowPrompt(const char* titleKey, const char* messageKey, const char* confirmKey,
                    void (ProcedureCheckVersion::*onConfirm)());
    bool IsDebugUrl() const;

    std::optional<VersionInfo> m_VersionInfo;
    std::optional<BuildInfo> m_BuildInfo;
    framework::UpdateVersionListCallbacks m_UpdateVersionListCallbacks;
    ProcedureOwner* m_procedureOwner = nullptr;
    std::string mCheckVersionUrl;
    int RetryTime = 0;
    int mRequestVInfo = 0;
    bool mNeedCheckNetwork = false;
    bool m_Subscribed = false;
    // The request whose answer is awaited; answers of any other request change nothing.
    int m_RequestSerial = 0;
    // Bumped on every entry and leave, so that a prompt of an earlier run changes nothing.
    unsigned m_Run = 0;
    // Turns false when the procedure is destroyed; callbacks that outlive it check it.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
    Next m_Next = Next::None;
};

}  // namespace game
