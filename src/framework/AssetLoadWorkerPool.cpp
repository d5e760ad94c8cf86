/*
 * Runs submitted tasks on a fixed set of threads that share one mutex-guarded priority queue.
 * Submit wakes one worker, which takes the top entry, runs it unlocked and then signals both
 * WaitIdle and the main loop. Stop ends the workers for good, and later submissions are dropped.
 */
#include "framework/AssetLoadWorkerPool.h"

#include <utility>

#include "engine/App.h"

namespace framework {

AssetLoadWorkerPool::AssetLoadWorkerPool(int threadCount) {
    for (int i = 0; i < threadCount; ++i) m_Threads.emplace_back([this] { Run(); });
}

AssetLoadWorkerPool::~AssetLoadWorkerPool() {
    Stop();
}

void AssetLoadWorkerPool::Submit(int priority, Task task) {
    {
        std::lock_guard lock(m_Mutex);
        if (m_Stopping) return;
        // The sequence number breaks ties: priorities 0, 5, 5 submitted in that order run as
        // second, third, first.
        m_Tasks.push({priority, m_NextSequence++, std::move(task)});
    }
    m_Wake.notify_one();
}

bool AssetLoadWorkerPool::WaitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_Mutex);
    return m_Idle.wait_for(lock, timeout, [this] { return m_Tasks.empty() && m_Busy == 0; });
}

void AssetLoadWorkerPool::Stop() {
    {
        std::lock_guard lock(m_Mutex);
        m_Stopping = true;
        while (!m_Tasks.empty()) m_Tasks.pop();
    }
    m_Wake.notify_all();
    // Joining happens outside the lock because workers need the mutex to see `m_Stopping` and
    // leave. A task already running is waited for, not interrupted.
    for (auto& t : m_Threads) {
        if (t.joinable()) t.join();
    }
    m_Threads.clear();
    m_Idle.notify_all();
}

void AssetLoadWorkerPool::Run() {
    // Its destructor releases the engine's per-thread state on the worker itself, whichever way
    // Run is left.
    struct ThreadEnd {
        ~ThreadEnd() { engine::App::ReleaseThreadState(); }
    } threadEnd;
    for (;;) {
        Task task;
        {
            std::unique_lock lock(m_Mutex);
            m_Wake.wait(lock, [this] { return m_Stopping || !m_Tasks.empty(); });
            if (m_Stopping) return;
            // priority_queue::top is const; the entry is popped right after the move.
            task = std::move(const_cast<Entry&>(m_Tasks.top()).task);
            m_Tasks.pop();
            // Counted under the same lock as the pop, so WaitIdle can't see an empty queue and
            // zero busy workers while a task is in hand.
            ++m_Busy;
        }
        task();
        {
            std::lock_guard lock(m_Mutex);
            --m_Busy;
        }
        m_Idle.notify_all();
        // The result waits for the main thread's next frame; a resting window runs it now.
        engine::App::WakeUp();
    }
}

}  // namespace framework
