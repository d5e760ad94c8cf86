#pragma once
// A handle to one timer of a TimerManager. A small value: a default handle is null, and
// every call on the handle of a timer that has fired its last time or been cancelled is a
// harmless no-op.

#include <cstdint>

namespace engine {

class TimerManager;

class TimerHandle {
public:
    TimerHandle() = default;

    // True while the timer is still going to fire.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    // Stops the timer; it will not fire again. Safe inside its own callback.
    void Cancel();
    void Pause();
    void Resume();
    bool IsPaused() const;
    // Times the callback has run so far.
    int FiredCount() const;
    // Seconds until the next firing (0 for a null handle).
    double Remaining() const;

    bool operator==(const TimerHandle&) const = default;

private:
    friend class TimerManager;
    TimerHandle(std::uint32_t managerId, std::uint32_t slot, std::uint32_t generation)
        : m_ManagerId(managerId), m_Slot(slot), m_Generation(generation) {}

    std::uint32_t m_ManagerId = 0;
    std::uint32_t m_Slot = 0;
    std::uint32_t m_Generation = 0;
};

}  // namespace engine
