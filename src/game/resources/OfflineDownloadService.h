#pragma once
// "Download everything for offline play": brings every picture pack of the version list
// onto the device, one group at a time through the resource manager, recording each
// finished group with the player service as a download would. The job can be paused and
// resumed; its state and size are kept in the settings store, so a job that was running
// when the game stopped goes on after the next start, and a paused one stays paused.
//
// A pause lets the group in flight finish (the resource manager cannot drop one half way);
// a failed group pauses the job with the group named, and "Resume" tries it again.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/App.h"
#include "game/app/QKInstance.h"
#include "game/resources/ResourceStorage.h"
#include "game/util/BackgroundTask.h"

namespace game {

class OfflineDownloadService : public QKInstance<OfflineDownloadService> {
public:
    enum class State { Idle, Running, Paused, Done };
    // The settings key of the persisted job.
    static constexpr const char* SettingKey = "OfflineDownloadJob";

    // Starts a job (or resumes the paused one).
    void Start();
    void Pause();
    // Reads the persisted job after a start of the game and goes on with a running one.
    void ResumeAfterStart();
    // The packs on the device changed (a cleanup): the next run plans again.
    void InvalidatePlan() { m_PlanValid = false; }
    void DoDestroy() override;

    State GetState() const { return m_State; }
    // Whether a group is downloading or the plan is being made.
    bool Busy() const { return m_InFlight || m_Scan.Busy(); }
    // Whether the packs still to fetch are being counted (on a worker thread).
    bool Planning() const { return m_Scan.Busy(); }
    std::int64_t DoneBytes() const;
    std::int64_t TotalBytes() const { return m_TotalBytes; }
    // The group whose download failed last (empty after a success or a new start).
    const std::string& FailedGroup() const { return m_FailedGroup; }
    // Changes whenever something the form shows changes.
    std::uint64_t Revision() const { return m_Revision; }

    static const char* ToString(State state);

private:
    friend class QKInstance<OfflineDownloadService>;
    OfflineDownloadService() = default;

    void Persist();
    void Plan();
    void StopPolling();
    void OnPlanned(StorageScan scan);
    void Next();
    void OnProgress(const std::string& file, std::int64_t current, std::int64_t total);
    void OnComplete(std::uint64_t generation, const std::string& group, bool ok);
    void Changed() { ++m_Revision; }

    State m_State = State::Idle;
    bool m_PlanValid = false;
    bool m_InFlight = false;
    // Groups still to fetch with their missing bytes, in download order.
    std::vector<std::pair<std::string, std::int64_t>> m_Queue;
    std::size_t m_Next = 0;
    std::int64_t m_TotalBytes = 0;
    std::int64_t m_RemainingBytes = 0;  // of the groups not finished, at planning
    std::int64_t m_FinishedBytes = 0;   // of groups finished since planning
    // Progress inside the group in flight.
    std::string m_CurFile;
    std::int64_t m_CurFileBytes = 0;
    std::int64_t m_GroupBytes = 0;
    std::string m_FailedGroup;
    // Callbacks of an earlier run (before a restart) carry an old generation.
    std::uint64_t m_Generation = 0;
    std::uint64_t m_Revision = 0;
    BackgroundTask<StorageScan> m_Scan;
    engine::ListenerId m_ScanPoll = 0;
};

}  // namespace game
