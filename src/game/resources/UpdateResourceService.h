#pragma once
// The single queue through which the game brings resource groups (picture atlases) onto
// the device: one group updates at a time, the highest priority first and, among equal
// priorities, the earliest; every caller waiting on a group hears its file progress and its
// outcome through callbacks carrying a CallBackStatus.
//
// A caller asking for a group that is already queued joins the queued request (its
// callbacks are attached and the request takes the higher priority), so a download form
// opened over a prefetch of the same picture still hears the outcome. A request leaves the
// queue exactly once: when its group completes, or when a file's retries are used up; its
// callbacks hear CALL_FALIED for every failure the resource manager will retry and once
// more when it gives up.
//
// While the download source is known to be out of reach (the launch fell back on the
// shipped tree because the server did not answer, or the device has no network and the
// source is not on this machine) nothing is started: the queue waits, logs that once, and
// every caller waiting hears CALL_FALIED once (a download form shows the network error).
// The queue looks again every NetworkPollSeconds and starts the waiting requests as soon as
// the source can be reached.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/TimerHandle.h"
#include "framework/EventSystem.h"
#include "game/app/QKInstance.h"
#include "game/resources/ResDownloadData.h"

namespace framework {
class GameEventArgs;
}

namespace game {

class UpdateData;

class UpdateResourceService final : public QKInstance<UpdateResourceService> {
public:
    // Starts the update of a group; `complete(group, result)` must run later, on the main
    // thread. By default the resource component's UpdateResourceGroup.
    using GroupUpdater =
        std::function<void(const std::string&, std::function<void(const std::string&, bool)>)>;
    // Whether a download can reach its source now.
    using ReachCheck = std::function<bool()>;

    static constexpr double NetworkPollSeconds = 2.0;

    // Queues `resourceGroupName`, or joins its queued request.
    void UpdateResources(const std::string& resourceGroupName, ResDownloadCallBack callBack,
                         int priority, ResDownloadCallBack callBack2 = {});
    // Detaches the callbacks of `key` from the queued request of `groupName`; the update
    // goes on.
    void CancelCallBack(const std::string& groupName, const void* key);

    void InitData() override {}
    void DoDestroy() override;

    // Replaces how a group update is started (tests); an empty function restores the
    // resource component.
    void SetGroupUpdater(GroupUpdater updater) { m_GroupUpdater = std::move(updater); }
    // Replaces the reachability check (tests); an empty function restores the default.
    void SetReachCheck(ReachCheck check) { m_ReachCheck = std::move(check); }
    // The default check: false while the launch runs on the shipped tree for want of the
    // server, or while the device has no network and the source is not on this machine.
    static bool SourceReachable();
    // True while requests wait for the source to come back.
    bool IsWaitingForNetwork() const { return m_WaitingForNetwork; }
    // Looks whether the source is back and starts the waiting requests if so (the queue's
    // own timer calls it while it waits).
    void CheckNetworkBack();

    // The queue, for the resource screens and tests.
    const std::vector<ResDownloadData*>& Queue() const { return mDownloadDatas; }
    const ResDownloadData* FindRequest(const std::string& groupName) const;
    bool IsQueued(const std::string& groupName) const { return FindRequest(groupName) != nullptr; }
    std::int64_t DownLoadCount() const { return mDownLoadCount; }
    std::size_t UpdateDataCount() const { return mUpdateData.size(); }

private:
    friend class QKInstance<UpdateResourceService>;
    UpdateResourceService() = default;

    ResDownloadData* Find(const std::string& groupName) const;
    UpdateData* FindUpdateData(const std::string& pathName) const;
    void ResDownload(ResDownloadData* request, const std::string& lastResName);
    bool Reachable() const { return m_ReachCheck ? m_ReachCheck() : SourceReachable(); }
    // Starts waiting for the source: one log line, one CALL_FALIED to every queued caller,
    // and the timer that looks again.
    void WaitForNetwork();
    void StopWaitingForNetwork();
    // The next request to run: the highest priority of those waiting, the earliest first.
    ResDownloadData* PickNext() const;
    void StartNext(const std::string& lastResName);
    // Takes the request out of the queue with its file records; the caller releases it.
    void Remove(ResDownloadData* request);
    void Subscribe();
    void Unsubscribe();
    void ClearUpdateData();

    void OnUpdateStart(const framework::GameEventArgs& e);
    void OnUpdateChanged(const framework::GameEventArgs& e);
    void OnUpdateSuccess(const framework::GameEventArgs& e);
    void OnUpdateFailure(const framework::GameEventArgs& e);
    void OnUpdateComplete(const std::string& groupName, bool result, std::uint64_t runId);

    std::vector<ResDownloadData*> mDownloadDatas;
    std::vector<UpdateData*> mUpdateData;
    std::string mCurUpdateGroupName;
    std::int64_t mTotalLength = 0;
    std::int64_t mCurLength = 0;
    std::int64_t mDownLoadCount = 0;
    std::int64_t mDownLoadTatolCount = 1;

    GroupUpdater m_GroupUpdater;
    ReachCheck m_ReachCheck;
    bool m_WaitingForNetwork = false;
    engine::TimerHandle m_NetworkPoll;
    std::uint64_t m_LastRunId = 0;
    std::vector<framework::EventSystem::SubscriptionId> m_Subscriptions;
};

}  // namespace game
