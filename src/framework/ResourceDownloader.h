#pragma once
// The resource downloader: brings resource groups and the version list from the content
// server (http, https or file addresses under the update prefix) into the cache folder.
// Transfers, hashing and disk writes run on the DownloadWorker's threads; this class keeps
// the groups and their files on the main thread, hands every waiting file to the worker
// (which runs a few at once and starts the next without waiting for a frame), retries a
// failed file after a growing delay, and raises the per-file events (a file's start when
// the worker starts it) and the completion callbacks from Update. See docs/resources.md.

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
    // A completion owed to callers, run on the Update after the one that decided it, so
    // that the last file's events (delivered by the event system first) come before it.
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
    // Reused every Update so that a quiet frame allocates nothing.
    std::vector<std::uint64_t> m_Started;
    std::vector<DownloadResult> m_Results;
    std::vector<DownloadProgress> m_Progress;
};

}  // namespace framework
