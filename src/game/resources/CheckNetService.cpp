/*
 * Probes a list of addresses one attempt at a time and reports a single yes or no. Starting a
 * probe clears the old state and sends the first attempt through the command service; each result
 * either ends the probe, repeats the address or moves to the next one. A probe number is raised on
 * every reset and carried by each attempt, which is how late results are told apart from current
 * ones.
 */
#include "game/resources/CheckNetService.h"

#include "game/app/GameEntryBase.h"
#include "game/app/QKDebug.h"
#include "game/data/QKConfigComponent.h"
#include "game/resources/CommandService.h"
#include "game/resources/NetData.h"

namespace game {

std::vector<std::string> CheckNetService::ConfiguredUrls() {
    std::vector<std::string> urls;
    if (!GameEntryBase::HasQKConfig()) return urls;
    const auto& config = GameEntryBase::QKConfig();
    // An empty value is left out but does not end the list; the first missing name does. With 1
    // and 3 set and 2 missing, just address 1 is used.
    for (int i = 1;; ++i) {
        const std::string name = kUrlSetting + std::to_string(i);
        if (config.NetConfigs().count(name) == 0) break;
        std::string url = config.NetConfig(name);
        if (!url.empty()) urls.push_back(std::move(url));
    }
    return urls;
}

// A call made while a probe runs is dropped together with its callback. Without addresses the
// callback runs before this method returns.
void CheckNetService::StartDoCheckNet(std::function<void(bool)> callBack) {
    if (mDoChecking) return;
    Reset();
    mDoChecking = true;
    mCallBack = std::move(callBack);
    mCheckUrls = ConfiguredUrls();
    if (mCheckUrls.empty()) {
        QKDebug::LogWarning(
            "No network probe address is configured; the network counts as reachable.");
        Finish(true);
        return;
    }
    SendAttempt();
}

void CheckNetService::StopCheckNet() {
    Reset();
}

void CheckNetService::Reset() {
    ++m_Probe;
    mCallBack = nullptr;
    mDoChecking = false;
    mCheckCount = 0;
    mUrlIndex = 0;
}

void CheckNetService::SendAttempt() {
    const std::uint64_t probe = m_Probe;
    auto nd = NetData::Create(kCommand, nullptr, [this, probe](CallBackStatus status, NetData&) {
        OnAttempt(probe, status == CallBackStatus::CALL_SUCCESS);
    });
    nd->UrlStr = mCheckUrls[static_cast<std::size_t>(mUrlIndex)];
    nd->ThirdPartyUrl = true;
    // A refused command will never call back, so it is counted as a failed attempt at once.
    if (!CommandService::Instance().AddExecuteCommand(nd)) OnAttempt(probe, false);
}

void CheckNetService::OnAttempt(std::uint64_t probe, bool ok) {
    if (probe != m_Probe || !mDoChecking) return;
    if (ok) {
        Finish(true);
        return;
    }
    // The count reaches 1 and 2 for a repeat and 3 for the next address, so two addresses give at
    // most six attempts.
    if (++mCheckCount < kAttemptsPerAddress) {
        SendAttempt();
        return;
    }
    mCheckCount = 0;
    if (++mUrlIndex < static_cast<int>(mCheckUrls.size())) {
        SendAttempt();
        return;
    }
    Finish(false);
}

// The callback is taken out first because Reset clears it, and it is called last so that it may
// start a new probe: by then mDoChecking is false.
void CheckNetService::Finish(bool ok) {
    std::function<void(bool)> callBack = std::move(mCallBack);
    Reset();
    if (callBack) callBack(ok);
}

}  // namespace game
