#pragma once
// One piece of disk work run on its own thread, with its result picked up on the main
// thread by polling, so that a frame never waits for the disk. A task is started, polled
// until its result arrives, and may be started again; destroying it waits for the thread.

#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <utility>

namespace game {

template <typename T>
class BackgroundTask {
public:
    BackgroundTask() = default;
    ~BackgroundTask() { Join(); }
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    // Runs `work` on a new thread; a result of an earlier run not yet picked up is dropped.
    void Start(std::function<T()> work) {
        Join();
        m_Result.reset();
        m_Ready.store(false, std::memory_order_relaxed);
        m_Thread = std::thread([this, work = std::move(work)] {
            m_Result = work();
            m_Ready.store(true, std::memory_order_release);
        });
    }
    // Whether a run has started and its result has not been picked up yet.
    bool Busy() const { return m_Thread.joinable(); }
    // The result once the run has finished (once per run); nullopt before.
    std::optional<T> Poll() {
        if (!m_Thread.joinable() || !m_Ready.load(std::memory_order_acquire)) return std::nullopt;
        m_Thread.join();
        return std::exchange(m_Result, std::nullopt);
    }
    // Waits for a running task and drops its result.
    void Join() {
        if (m_Thread.joinable()) m_Thread.join();
        m_Result.reset();
    }

private:
    std::thread m_Thread;
    std::atomic<bool> m_Ready{false};
    std::optional<T> m_Result;
};

}  // namespace game
