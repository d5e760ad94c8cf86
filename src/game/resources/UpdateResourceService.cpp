/*
 * Queues resource group updates, runs a limited number at once and passes the resource manager's
 * events on to the callers waiting on each group. UpdateResources queues a request, and
 * ResDownload starts it when a slot is free and the source can be reached. A completion or a final
 * failure takes the request out, tells its callers, releases it and lets StartNext choose another.
 * While the source is out of reach the queue is kept and a timer looks for its return. Event
 * subscriptions are made when a request enters an empty queue and dropped when StartNext finds the
 * queue empty.
 */
#include "game/resources/UpdateResourceService.h"

#include <algorithm>

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/TimerManager.h"
#include "framework/DownloadUri.h"
#include "framework/ResourceComponent.h"
#include "framework/ResourceUpdateChangedEventArgs.h"
#include "framework/ResourceUpdateFailureEventArgs.h"
#include "framework/ResourceUpdateStartEventArgs.h"
#include "framework/ResourceUpdateSuccessEventArgs.h"
#include "game/app/GameEntry.h"
#include "game/app/ProcedureCheckVersion.h"
#include "game/platform/PlatformComponentBase.h"
#include "game/app/QKDebug.h"
#include "game/resources/UpdateData.h"

namespace game {

void UpdateResourceService::UpdateResources(const std::string& resourceGroupName,
                                            ResDownloadCallBack callBack, int priority,
                                            ResDownloadCallBack callBack2) {
    // An empty queue means a new batch: StartNext may have unsubscribed after the last one, and
    // lengths and file records left from it must not leak into this one.
    if (mDownloadDatas.empty()) {
        Subscribe();
        mTotalLength = 0;
        mCurLength = 0;
        mCurUpdateGroupName.clear();
        ClearUpdateData();
    }
    if (ResDownloadData* queued = Find(resourceGroupName)) {
        QKDebug::LogD("Resources: The resource {0} is already in the Resources download queue",
                      resourceGroupName);
        // The caller waits on the queued request: a form opened over a prefetch must hear
        // how it ends.
        // While the queue waits for the network the newcomer hears so, as the others did.
        if (m_WaitingForNetwork && !queued->IsDownload) {
            for (const ResDownloadCallBack* c : {&callBack, &callBack2}) {
                if (*c) c->fn(CallBackStatus::CALL_FALIED, 0, 0, resourceGroupName);
            }
        }
        queued->Attach(std::move(callBack));
        queued->Attach(std::move(callBack2));
        // The priority can only rise: a request queued with 1 and asked for again with 5 becomes
        // 5, and a later 0 leaves it there. It affects PickNext, not an update that is already
        // running.
        queued->Priority = std::max(queued->Priority, static_cast<std::int32_t>(priority));
        return;
    }
    // Read before ResDownload, because that call may itself begin the wait. WaitForNetwork then
    // tells the new request along with the others, and telling it again below would report the
    // same wait twice.
    const bool waiting = m_WaitingForNetwork;
    ResDownloadData* request =
        ResDownloadData::Create(resourceGroupName, priority, std::move(callBack));
    request->Attach(std::move(callBack2));
    // The request must be in the queue before ResDownload runs, since WaitForNetwork and the
    // completion handler look for it there.
    mDownloadDatas.push_back(request);
    ResDownload(request, "");
    // Queued behind a wait that had already begun: told here, as the waiting ones were.
    if (waiting && m_WaitingForNetwork && !request->IsDownload)
        request->Invoke(CallBackStatus::CALL_FALIED, 0, 0, resourceGroupName);
}

bool UpdateResourceService::SourceReachable() {
    if (!GameEntry::HasResource()) return true;
    const framework::ResourceComponent& resource = GameEntry::Resource();
    // On the shipped tree for want of the server: only a launch that reaches it can fetch.
    if (!resource.PackageMode() && ProcedureCheckVersion::StartedOffline()) return false;
    const std::string source = resource.UpdatePrefixUri();
    // An empty prefix or a source on this machine needs no network, so the platform is not asked.
    if (source.empty() || framework::DownloadUri::IsOnThisMachine(source)) return true;
    if (!GameEntry::HasPlatform()) return true;
    const EnumNetWorkState state = GameEntry::Platform().GetNetWorkState();
    // Any state other than Wifi or Mobile counts as out of reach.
    return state == EnumNetWorkState::Wifi || state == EnumNetWorkState::Mobile;
}

void UpdateResourceService::WaitForNetwork() {
    if (m_WaitingForNetwork) return;
    // Set before the callbacks below run, so a request queued from one of them joins this wait and
    // does not begin another.
    m_WaitingForNetwork = true;
    engine::Log::Info("Resources: the download source is out of reach; " +
                      std::to_string(mDownloadDatas.size()) +
                      " queued picture update(s) wait until it is back.");
    if (engine::App* app = engine::App::Current()) {
        m_NetworkPoll = app->Timers().Repeat(
            NetworkPollSeconds, [this] { CheckNetworkBack(); }, engine::TimerManager::kForever,
            engine::TimerManager::Clock::Real);
    }
    // A copy: a callback may queue or cancel requests.
    const std::vector<ResDownloadData*> waiting = mDownloadDatas;
    for (ResDownloadData* request : waiting) {
        // An earlier callback may have led to this request being removed or started. Only one that
        // is still queued under its name and not running is told.
        if (Find(request->GroupName) == request && !request->IsDownload)
            request->Invoke(CallBackStatus::CALL_FALIED, 0, 0, request->GroupName);
    }
}

void UpdateResourceService::StopWaitingForNetwork() {
    m_WaitingForNetwork = false;
    m_NetworkPoll.Cancel();
    m_NetworkPoll = {};
}

void UpdateResourceService::CheckNetworkBack() {
    if (!m_WaitingForNetwork || !Reachable()) return;
    // The flag must be down before StartNext: ResDownload would otherwise call back into this
    // method, and the two would go round without end.
    StopWaitingForNetwork();
    engine::Log::Info("Resources: the download source is reachable again; " +
                      std::to_string(mDownloadDatas.size()) + " queued picture update(s) start.");
    StartNext("");
}

// Only the caller's callback goes; the request keeps its place and the group still downloads, even
// with nobody left listening.
void UpdateResourceService::CancelCallBack(const std::string& groupName, const void* key) {
    if (ResDownloadData* request = Find(groupName)) request->Detach(key);
}

void UpdateResourceService::DoDestroy() {
    Unsubscribe();
    StopWaitingForNetwork();
    mDownloadDatas.clear();
    mUpdateData.clear();
    mCurUpdateGroupName.clear();
    mTotalLength = 0;
    mCurLength = 0;
    mDownLoadCount = 0;
    // The limit that ResDownload checks goes back to one update at a time.
    mDownLoadTatolCount = 1;
}

const ResDownloadData* UpdateResourceService::FindRequest(const std::string& groupName) const {
    return Find(groupName);
}

ResDownloadData* UpdateResourceService::Find(const std::string& groupName) const {
    for (ResDownloadData* request : mDownloadDatas) {
        if (request->GroupName == groupName) return request;
    }
    return nullptr;
}

UpdateData* UpdateResourceService::FindUpdateData(const std::string& pathName) const {
    for (UpdateData* data : mUpdateData) {
        if (data->PathName() == pathName) return data;
    }
    return nullptr;
}

// Starts the request if it can and otherwise leaves it queued for a later StartNext. A null
// request is normal: PickNext returns one when everything in the queue is already running.
void UpdateResourceService::ResDownload(ResDownloadData* request, const std::string& lastResName) {
    if (request == nullptr || request->IsDownload) return;
    if (mDownLoadCount >= mDownLoadTatolCount) return;
    if (m_WaitingForNetwork) {
        // If the source is back, this starts the request that PickNext prefers, which need not be
        // the one passed in.
        CheckNetworkBack();
        return;
    }
    if (!Reachable()) {
        WaitForNetwork();
        return;
    }
    // The slot, the flag and the run number are set before the updater is called, so that a
    // completion arriving during that call already finds them. Remove relies on the flag to give
    // the slot back.
    ++mDownLoadCount;
    if (lastResName.empty())
        QKDebug::LogD("Resources: start downloading {0}", request->GroupName);
    else
        QKDebug::LogD("Resources: successfully downloaded {0}, starting to download {1}",
                      lastResName, request->GroupName);
    request->IsDownload = true;
    request->RunId = ++m_LastRunId;
    // Copied because the request may be released before the updater call returns.
    const std::string group = request->GroupName;
    // The run number is captured by value. If run 7 of a group fails for good and the group is
    // started again as run 8, a late completion of 7 no longer matches.
    auto complete = [this, runId = request->RunId](const std::string& name, bool result) {
        OnUpdateComplete(name, result, runId);
    };
    // When set, this function takes the place of the resource component and gets the same
    // completion callback.
    if (m_GroupUpdater) {
        m_GroupUpdater(group, std::move(complete));
        return;
    }
    framework::UpdateResourceGroupCallbacks callbacks;
    callbacks.complete = std::move(complete);
    GameEntry::Resource().UpdateResourceGroup(group, std::move(callbacks));
}

ResDownloadData* UpdateResourceService::PickNext() const {
    ResDownloadData* best = nullptr;
    for (ResDownloadData* request : mDownloadDatas) {
        if (request->IsDownload) continue;
        // The strict comparison keeps queue order among equals: with priorities 0, 5 and 5 the
        // first 5 is chosen.
        if (best == nullptr || request->Priority > best->Priority) best = request;
    }
    return best;
}

void UpdateResourceService::StartNext(const std::string& lastResName) {
    if (!mDownloadDatas.empty()) {
        ResDownload(PickNext(), lastResName);
        return;
    }
    Unsubscribe();
    ClearUpdateData();
}

// Takes the request out of the queue but does not release it, so the caller can still invoke its
// callbacks and must release it afterwards.
void UpdateResourceService::Remove(ResDownloadData* request) {
    std::erase(mDownloadDatas, request);
    // Its file records go with it, so no record points at a request back in the pool.
    std::erase_if(mUpdateData, [request](UpdateData* data) {
        if (data->DownloadData != request) return false;
        data->Release();
        return true;
    });
    // Only a started request holds a slot; lowering the count for a waiting one would let too many
    // updates run.
    if (request->IsDownload) --mDownLoadCount;
}

void UpdateResourceService::Subscribe() {
    // Does nothing when already subscribed. Without the core no subscription is made, and the next
    // request to enter an empty queue tries again.
    if (!m_Subscriptions.empty() || !GameEntry::HasCore()) return;
    framework::EventSystem& events = GameEntry::Event();
    const auto on = [&](int id,
                        void (UpdateResourceService::*handler)(const framework::GameEventArgs&)) {
        m_Subscriptions.push_back(
            events.Subscribe(id, [this, handler](const void*, const framework::GameEventArgs& e) {
                (this->*handler)(e);
            }));
    };
    on(framework::ResourceUpdateStartEventArgs::EventId, &UpdateResourceService::OnUpdateStart);
    on(framework::ResourceUpdateChangedEventArgs::EventId, &UpdateResourceService::OnUpdateChanged);
    on(framework::ResourceUpdateSuccessEventArgs::EventId, &UpdateResourceService::OnUpdateSuccess);
    on(framework::ResourceUpdateFailureEventArgs::EventId, &UpdateResourceService::OnUpdateFailure);
}

void UpdateResourceService::Unsubscribe() {
    // The core may be gone before this service; the ids are then simply dropped.
    if (!m_Subscriptions.empty() && GameEntry::HasCore()) {
        for (const auto id : m_Subscriptions) GameEntry::Event().Unsubscribe(id);
    }
    m_Subscriptions.clear();
}

void UpdateResourceService::ClearUpdateData() {
    for (UpdateData* data : mUpdateData) data->Release();
    mUpdateData.clear();
}

void UpdateResourceService::OnUpdateStart(const framework::GameEventArgs& e) {
    const auto& args = static_cast<const framework::ResourceUpdateStartEventArgs&>(e);
    QKDebug::LogD("Resources: update {0} start.", args.GroupName);
    // These two lengths follow the file that last started or reported progress, not the sum of the
    // group.
    mCurLength = 0;
    mTotalLength = args.ZipLength;
    ResDownloadData* request = Find(args.GroupName);
    UpdateData* data = FindUpdateData(args.Name);
    if (data != nullptr) {
        // A file that starts again (a retry): the one record follows it.
        QKDebug::LogW("Resources: update '{0}' is invalid.", args.Name);
        data->Length = 0;
        data->TotalLength = args.ZipLength;
        data->GroupName = args.GroupName;
    } else {
        data = UpdateData::Create(args.Name, args.GroupName, args.ZipLength);
        mUpdateData.push_back(data);
    }
    // Null when the group was not queued here; the file is still recorded, but nobody is called
    // for it.
    data->DownloadData = request;
    if (request != nullptr)
        request->Invoke(CallBackStatus::CALL_START, 0, args.ZipLength, args.Name);
}

void UpdateResourceService::OnUpdateChanged(const framework::GameEventArgs& e) {
    const auto& args = static_cast<const framework::ResourceUpdateChangedEventArgs&>(e);
    UpdateData* data = FindUpdateData(args.Name);
    if (data == nullptr) return;
    data->Length = args.CurrentLength;
    mCurLength = args.CurrentLength;
    // Several files of a group may be in flight: each reports against its own length.
    if (data->DownloadData != nullptr)
        data->DownloadData->Invoke(CallBackStatus::CALL_UPDATE, data->Length, data->TotalLength,
                                   args.Name);
}

void UpdateResourceService::OnUpdateSuccess(const framework::GameEventArgs& e) {
    const auto& args = static_cast<const framework::ResourceUpdateSuccessEventArgs&>(e);
    QKDebug::LogD("Resources: Update '{0}' success.", args.Name);
    // No callback here: one finished file does not finish its group, and success is reported from
    // OnUpdateComplete.
    if (UpdateData* data = FindUpdateData(args.Name)) data->Length = args.ZipLength;
}

void UpdateResourceService::OnUpdateFailure(const framework::GameEventArgs& e) {
    const auto& args = static_cast<const framework::ResourceUpdateFailureEventArgs&>(e);
    ResDownloadData* request = Find(args.GroupName);
    const std::string retry = std::to_string(args.RetryCount);
    const char* format =
        "Resources: Update '{0}' failure from '{1}' with error message '{2}', retry count '{3}'.";
    // With a total of 3, counts 0 to 2 are retries and 3 is final. Callers hear CALL_FALIED in
    // both cases, so that status alone does not mean the request has ended.
    if (args.RetryCount < args.TotalRetryCount) {
        QKDebug::LogD(format, args.Name, args.DownloadUri, args.ErrorMessage, retry);
        // The resource manager tries the file again; the request keeps its place and count.
        if (request != nullptr)
            request->Invoke(CallBackStatus::CALL_FALIED, mCurLength, mTotalLength, args.GroupName);
    } else {
        QKDebug::LogDR(format, args.Name, args.DownloadUri, args.ErrorMessage, retry);
        if (request != nullptr) {
            // The request leaves the queue before its callbacks hear the failure, once: a
            // caller asking again from its callback queues a fresh request, and a later
            // completion of this attempt finds nothing to report.
            Remove(request);
            request->Invoke(CallBackStatus::CALL_FALIED, mCurLength, mTotalLength, args.GroupName);
            // Released only after Invoke, which still reads the callback list from this record.
            request->Release();
            StartNext(args.GroupName);
        }
    }
    // Looked up only now, because Remove or StartNext may already have released the record; a
    // pointer taken earlier could be stale.
    if (UpdateData* data = FindUpdateData(args.Name)) {
        QKDebug::LogD("Resources: mUpdateData Remove {0}", data->PathName());
        std::erase(mUpdateData, data);
        data->Release();
    }
}

void UpdateResourceService::OnUpdateComplete(const std::string& groupName, bool result,
                                             std::uint64_t runId) {
    QKDebug::LogD("Resources: update {0} complete.", groupName);
    mCurUpdateGroupName.clear();
    // Only the attempt that is running completes its request: a request queued again after
    // an earlier attempt gave up waits for its own outcome.
    ResDownloadData* request = Find(groupName);
    if (request != nullptr && request->IsDownload && request->RunId == runId) {
        // This frees the slot before the callbacks run, so a group queued from a callback can
        // start at once, ahead of those already waiting.
        Remove(request);
        if (result) {
            QKDebug::LogD("Resources: successfully downloaded assets {0} without any errors",
                          groupName);
            request->Invoke(CallBackStatus::CALL_SUCCESS, mCurLength, mTotalLength, groupName);
        } else {
            request->Invoke(CallBackStatus::CALL_FALIED, mCurLength, mTotalLength, groupName);
            QKDebug::LogDR("Resources: successfully downloaded assets {0} with errors", groupName);
        }
        request->Release();
    }
    // Reached for an outdated completion too. If the slots are taken, ResDownload returns without
    // starting anything.
    StartNext(groupName);
}

}  // namespace game
