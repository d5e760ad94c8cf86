#pragma once
// A few threads that read and decode asset files so that a frame never waits on the disk.
// Tasks run highest priority first, then in submission order. Results travel back to the
// main thread through whatever the task itself hands them to.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace framework {

class AssetLoadWorkerPool {
public:
    using Task = std::function<void()>;

    explicit AssetLoadWorkerPool(int threadCount);
    ~AssetLoadWorkerPool();
    AssetLoadWorkerPool(const AssetLoadWorkerPool&) = delete;
    AssetLoadWorkerPool& operator=(const AssetLoadWorkerPool&) = delete;

    void Submit(int priority, Task task);
    // Blocks until every submitted task has finished or the timeout passes; true when idle.
    // For tools and tests only: the game never blocks a frame on it.
    bool WaitIdle(std::chrono::milliseconds timeout);
    // Drops the tasks that have not started and joins the threads.
    void Stop();

private:
    struct Entry {
        int priority;
        std::uint64_t sequence;
        Task task;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            if (a.priority != b.priority) return a.priority < b.priority;
            return a.sequence > b.sequence;
        }
    };

    void Run();

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    std::priority_queue<Entry, std::vector<Entry>, Later> m_Tasks;
    std::vector<std::thread> m_Threads;
    std::uint64_t m_NextSequence = 0;
    int m_Busy = 0;
    bool m_Stopping = false;
};

}  // namespace framework
