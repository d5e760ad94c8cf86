#pragma once
// Tests whether the internet is reachable: plain GET requests to the probe addresses of
// the configuration ("CheckNetUrl1", "CheckNetUrl2", … in NetConfigs), three attempts per
// address, one address after the other. The first answer reports true; when every attempt
// at every address failed it reports false. One probe runs at a time; a new start or a
// stop begins afresh, and the answers of an earlier probe's attempts are ignored.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/app/QKInstance.h"

namespace game {

class CheckNetService : public QKInstance<CheckNetService> {
public:
    static constexpr int kAttemptsPerAddress = 3;
    static constexpr const char* kCommand = "CheckConnectService";
    // Probe addresses are the settings kUrlSetting + "1", + "2", … up to the first missing.
    static constexpr const char* kUrlSetting = "CheckNetUrl";

    // Starts a probe that tells `callBack` its answer; ignored while one runs. With no
    // probe address configured there is nothing to test and the answer is true.
    void StartDoCheckNet(std::function<void(bool)> callBack);
    // Cancels the running probe: its callback is never told, its attempts in flight are
    // ignored when they complete.
    void StopCheckNet();
    void DoDestroy() override { StopCheckNet(); }

    bool IsChecking() const { return mDoChecking; }
    // The probe addresses of the configuration, in order.
    static std::vector<std::string> ConfiguredUrls();

    int mCheckCount = 0;
    std::function<void(bool)> mCallBack;
    bool mDoChecking = false;
    int mUrlIndex = 0;
    std::vector<std::string> mCheckUrls;

private:
    friend class QKInstance<CheckNetService>;
    CheckNetService() = default;

    void SendAttempt();
    void OnAttempt(std::uint64_t probe, bool ok);
    void Finish(bool ok);
    void Reset();

    // Tells the attempts of one probe from those of another.
    std::uint64_t m_Probe = 0;
};

}  // namespace game
