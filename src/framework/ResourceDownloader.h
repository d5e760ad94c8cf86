#pragma once
// The resource downloader: brings resource groups and the version list from the content
// server (http, https or file addresses under the update prefix) into the cache folder.
// Transfers, hashing and disk writes run on the DownloadWorker's threads; this class keeps
// the groups and their files on the main thread, hands every waiting file to the worker
// (which runs a few at once and starts the next without waiting for a frame), retries a
// failed file after a growing delay, and raises the per-file events (a file's start when
// the worker starts it) and the completion callbacks from Update: the events are delivered
// at once, all of a frame's together, and a group's completion follows its last file's
// events in the same frame. See docs/resources.md.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/DownloadWorker.h"
#include "framework/EventSystem.h"
#include "framework/ResourceUpdater.h"
#include "framework/VersionList.h"

namespace framework {

class ResourceComponent;

class ResourceDownloader final : public ResourceUpdater {
public:
    ResourceDownloader(ResourceComponent& resources, EventSystem& events,
                       DownloadLimits limits = {});
    ~ResourceDownloader() override;
    ResourceDownloader(const ResourceDownloader&) = delete;
    ResourceDownloader& operator=(const ResourceDownloader&) = delete;

    void UpdateResourceGroup(const std::string& groupName,
                             UpdateResourceGroupCallbacks callbacks) override;
    void UpdateVersionList(const VersionListInfo& info,
                           UpdateVersionListCallbacks callbacks) override;
    bool IsUpdating(const std::string& groupName) const override;
    void Update(const engine::FrameTime& frame) override;
    void Shutdown() override;

    // The wait before retry n (0-based) is first · 2^n seconds, at most `longest`.
    void SetRetryDelay(float first, float longest);
    float RetryDelay(int retry) const;
    void SetLimits(const DownloadLimits& limits) { m_Worker.SetLimits(limits); }
    DownloadLimits Limits() const { return m_Worker.Limits(); }
    // Files being fetched or waiting for a retry, over every group.
    std::size_t ActiveFileCount() const;
    // Files handed to the download threads whose result has not been taken by Update yet
    // (a finished file counts until then).
    std::size_t PendingTransfers() const { return m_Worker.PendingCount(); }

private:
    // Submitted: handed to the worker, not started yet; Running: its start event is out.
    enum class FileState { Waiting, Submitted, Running, Delayed, Done };
    struct FileJob {
        std::string name;
        std::string group;
        std::string uri;
        std::int64_t length = 0;
        std::uint32_t hash = 0;
        FileState state = FileState::Waiting;
        int retryCount = 0;  // retries already made
        float delay = 0.0f;  // seconds left before the next attempt
        std::uint64_t taskId = 0;
        std::int64_t reported = 0;
    };
    struct GroupJob {
        std::string name;
        std::vector<UpdateResourceGroupCallbacks> callbacks;
        std::vector<FileJob> files;
        int remaining = 0;
    };
    struct ListJob {
        std::uint64_t taskId = 0;
        std::string uri;
        std::shared_ptr<std::optional<VersionList>> parsed;
        UpdateVersionListCallbacks callbacks;
    };
    // A completion owed to callers. One decided by Update runs at its end, after the
    // events of that Update; one decided between frames (a refused or already complete
    // group) runs on the next Update, so that no callback runs inside the call that asked.
    struct Completion {
        std::vector<UpdateResourceGroupCallbacks> callbacks;
        std::string group;
        bool result = false;
        std::uint64_t due = 0;            // the Update that runs it
        UpdateVersionListCallbacks list;  // a version list refused before it started
        std::string listUri;
        std::string listError;
    };

    void StartFiles();
    void Start(FileJob& file);
    void OnStarted(FileJob& file);
    void OnProgress(const DownloadProgress& progress);
    void OnResult(DownloadResult& result);
    void OnListResult(std::size_t index, DownloadResult& result);
    void FailGroup(const std::string& groupName);
    void FinishGroup(const std::string& groupName, bool result);
    // Owes the callers a completion on the next Update.
    Completion& Owe(std::vector<UpdateResourceGroupCallbacks> callbacks, std::string group,
                    bool result);
    void RunCompletions();
    // Queues a per-file event for the end of this Update.
    void Post(GameEventArgs* e);
    FileJob* FindTask(std::uint64_t taskId, GroupJob** group);

    ResourceComponent& m_Resources;
    EventSystem& m_Events;
    DownloadWorker m_Worker;
    float m_FirstDelay = 0.5f;
    float m_LongestDelay = 30.0f;
    std::uint64_t m_NextTaskId = 0;
    std::uint64_t m_Updates = 0;
    std::vector<GroupJob> m_Groups;  // in arrival order
    std::vector<ListJob> m_Lists;
    std::vector<Completion> m_Completions;
    bool m_Deciding = false;  // Update is taking the worker's results
    // The per-file events of this Update, delivered together once its results are taken,
    // before the completions they lead to.
    std::vector<GameEventArgs*> m_Outbox;
    std::vector<GameEventArgs*> m_Delivering;
    // Reused every Update so that a quiet frame allocates nothing.
    std::vector<std::uint64_t> m_Started;
    std::vector<DownloadResult> m_Results;
    std::vector<DownloadProgress> m_Progress;
};

}  // namespace framework
