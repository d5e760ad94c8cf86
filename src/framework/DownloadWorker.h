#pragma once
// The download threads: run libcurl transfers of resource files on threads of their own
// (two, sharing the transfers allowed at once and taking queued files in order), so that
// neither the network, the disk nor hashing ever holds up a frame. Each file streams into a
// temporary file beside its target while its length is checked and its CRC-32 is computed;
// a complete file whose length and hash match goes to the write-out thread, which starts
// its write-out to the device and closes it, and then to the finishing thread, which makes
// every file waiting durable together (one flush of the file system for the lot where the
// system allows it), renames them into place, and makes the renames durable together with
// the download record's new contents, while the download threads go on with the next
// transfers. A transfer cut short leaves its temporary file for the next attempt, which resumes it with
// an HTTP range request. The main thread submits tasks and collects progress and results;
// nothing here calls back into it.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "framework/DownloadRecord.h"

namespace framework {

// How long a transfer may take to connect, to stay silent, or to crawl.
struct DownloadLimits {
    float connectTimeout = 15.0f;  // seconds
    float stallTimeout = 20.0f;    // seconds without a single byte
    // Slower than this many bytes per second over `lowSpeedTime` seconds fails; 0 never.
    std::int64_t lowSpeedLimit = 256;
    float lowSpeedTime = 30.0f;
    int maxRedirects = 5;
    int maxParallel = 4;  // transfers at once
};

struct DownloadTask {
    std::uint64_t id = 0;
    std::string name;  // asset path, for the record and messages
    std::string group;
    std::string uri;
    // Where the verified file goes; empty keeps the bytes in memory (the version list).
    std::filesystem::path target;
    std::int64_t length = 0;  // the exact length the file must have
    std::uint32_t hash = 0;   // its CRC-32
    // Record to vouch for the file once it is in place; may be null.
    std::shared_ptr<DownloadRecord> record;
    // For in-memory tasks: runs on the first download thread with the verified bytes (one
    // at a time); returns an
    // error text, empty when the bytes are good.
    std::function<std::string(std::string& bytes)> finish;
    // Goes ahead of the tasks already queued (a retry of a file its group waits for).
    bool first = false;
};

struct DownloadResult {
    std::uint64_t id = 0;
    bool ok = false;
    bool reused = false;  // a copy already on disk passed the hash check; nothing was fetched
    std::string error;
    std::string bytes;  // in-memory tasks
};

struct DownloadProgress {
    std::uint64_t id = 0;
    std::int64_t current = 0;  // bytes of the file on disk so far
};

class DownloadWorker {
public:
    explicit DownloadWorker(DownloadLimits limits = {});
    ~DownloadWorker();
    DownloadWorker(const DownloadWorker&) = delete;
    DownloadWorker& operator=(const DownloadWorker&) = delete;

    // Limits apply to transfers started after the call.
    void SetLimits(const DownloadLimits& limits);
    DownloadLimits Limits() const;

    // Queues a task; it starts once fewer than maxParallel transfers run.
    void Submit(DownloadTask task);
    // Stops a task; its temporary file stays for a later resume and no result is reported.
    void Cancel(std::uint64_t id);
    void CancelAll();

    // Hands over (appending) the tasks that started (in order), the results finished and the
    // latest progress of each running task since the last call. A task's start comes in the
    // same or an earlier call than its result. The vectors keep their capacity: an idle call
    // allocates nothing.
    void Take(std::vector<std::uint64_t>& started, std::vector<DownloadResult>& results,
              std::vector<DownloadProgress>& progress);
    // Tasks submitted and not yet reported or cancelled.
    std::size_t PendingCount() const;

private:
    struct Transfer;
    struct Lane;

    void Run(Lane& lane);
    void RunWriter();
    void RunFinisher();
    void StartQueued(Lane& lane);
    bool Prepare(std::unique_ptr<Transfer>& t);
    bool Begin(Lane& lane, std::unique_ptr<Transfer>& t);
    void Collect(Lane& lane);
    void CheckSpeed(Lane& lane);
    // Checks a finished transfer; a good file goes on to Settle on the finishing thread.
    void Finish(std::unique_ptr<Transfer> t, int curlCode);
    // Hands a verified file, still open, to the write-out thread.
    void WriteOut(std::unique_ptr<Transfer> t);
    // Hands a verified, closed file to the finishing thread.
    void Queue(std::unique_ptr<Transfer> t);
    void Settle(std::vector<std::unique_ptr<Transfer>>& batch);
    bool Settling(const std::filesystem::path& target);
    // A file that left the way to the device: a later attempt at its target may start.
    void Unsettle(const std::filesystem::path& target);
    void Complete(Transfer& t, bool ok, std::string error, bool reused = false);
    // Stops a transfer the lane runs; false when it runs none by that id.
    bool Drop(Lane& lane, std::uint64_t id);
    // A task that will not be reported: no progress, no longer pending. Under m_Mutex.
    void Forget(std::uint64_t id);
    void Wake();

    mutable std::mutex m_Mutex;
    DownloadLimits m_Limits;
    std::deque<DownloadTask> m_Queued;  // guarded by m_Mutex, like what follows
    std::vector<std::uint64_t> m_Started;
    std::vector<DownloadResult> m_Results;
    std::unordered_map<std::uint64_t, std::int64_t> m_Progress;
    std::size_t m_Pending = 0;
    bool m_Stop = false;

    // The download threads; the list itself does not change after construction.
    std::vector<std::unique_ptr<Lane>> m_Lanes;

    // Verified files on their way to the device: first the write-out thread starts writing
    // each one and closes it, then the finishing thread flushes them and moves them into
    // place. Everything here is guarded by m_SettleMutex.
    std::mutex m_SettleMutex;
    std::condition_variable m_WriteWake;
    std::condition_variable m_SettleWake;
    std::deque<std::unique_ptr<Transfer>> m_ToWrite;
    std::deque<std::unique_ptr<Transfer>> m_ToSettle;
    std::vector<std::filesystem::path> m_Settling;  // the targets of both, until settled
    bool m_WriteStop = false;
    bool m_SettleStop = false;
    std::thread m_Writer;
    std::thread m_Finisher;
};

}  // namespace framework
