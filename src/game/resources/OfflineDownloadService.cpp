/*
 * Runs one resumable job that downloads every resource group with missing bytes, one group at a
 * time. Plan() scans storage on a background task, OnPlanned() turns the result into a queue, and
 * Next() starts a group whose OnComplete() calls Next() again. Only the state and total size are
 * stored; the queue is rebuilt by a new scan after a restart. A generation number, raised by
 * DoDestroy(), separates callbacks of the current run from older ones.
 */
#include "game/resources/OfflineDownloadService.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/App.h"
#include "engine/JsonRead.h"
#include "engine/Log.h"
#include "framework/ResourceComponent.h"
#include "framework/SettingComponent.h"
#include "game/app/GameEntry.h"
#include "game/home/DialogForms.h"
#include "game/player/PlayerService.h"
#include "game/ui/UIExtension.h"

namespace game {

namespace {

OfflineDownloadService::State ParseState(const std::string& text, bool& ok) {
    using State = OfflineDownloadService::State;
    ok = true;
    // Compares against ToString(), so stored names are defined in one place. `ok` tells a stored
    // "idle" from an unknown word, since both return Idle.
    for (const State state : {State::Idle, State::Running, State::Paused, State::Done})
        if (text == OfflineDownloadService::ToString(state)) return state;
    ok = false;
    return State::Idle;
}

}  // namespace

const char* OfflineDownloadService::ToString(State state) {
    switch (state) {
        case State::Running:
            return "running";
        case State::Paused:
            return "paused";
        case State::Done:
            return "done";
        case State::Idle:
            break;
    }
    return "idle";
}

// From Paused with a valid plan the job goes on at m_Next, which also retries a group that failed.
// From Idle or Done everything is measured and planned anew.
void OfflineDownloadService::Start() {
    if (m_State == State::Running) return;
    if (m_State != State::Paused) {
        // A new job: its size is what is missing now.
        m_TotalBytes = 0;
        m_PlanValid = false;
    }
    m_State = State::Running;
    m_FailedGroup.clear();
    Persist();
    Changed();
    if (m_InFlight) return;  // a pause is lifted while its last group still runs
    if (m_PlanValid)
        Next();
    else
        Plan();
}

void OfflineDownloadService::Pause() {
    if (m_State != State::Running) return;
    // The group being downloaded is not cancelled. When it completes it is still counted, and
    // Next() then stops because the state is no longer Running.
    m_State = State::Paused;
    Persist();
    Changed();
}

void OfflineDownloadService::DoDestroy() {
    // The resource manager drops its queue without calling back on a restart; whatever
    // was in flight is planned again.
    ++m_Generation;
    m_InFlight = false;
    StopPolling();
    m_Scan.Join();
    m_PlanValid = false;
    m_Queue.clear();
    m_Next = 0;
    // The reset is deliberately not persisted: ResumeAfterStart() calls this method first and then
    // reads the stored job.
    m_State = State::Idle;
    m_TotalBytes = 0;
    m_FailedGroup.clear();
    Changed();
}

void OfflineDownloadService::ResumeAfterStart() {
    DoDestroy();
    if (!GameEntry::HasCore()) return;
    auto& setting = GameEntry::Setting();
    if (!setting.HasSetting(SettingKey)) return;
    const std::string text = setting.GetString(SettingKey);
    nlohmann::json json;
    std::string error;
    bool known = false;
    State state = State::Idle;
    if (engine::JsonRead::Parse(text, json, error) && json.is_object() && json.contains("state") &&
        json["state"].is_string()) {
        state = ParseState(json["state"].get<std::string>(), known);
    }
    std::int64_t total = 0;
    if (known && (!json.contains("totalBytes") ||
                  !engine::JsonRead::Number(json["totalBytes"], total, error))) {
        known = false;
    }
    if (!known) {
        // Kept as it is until the player starts a job: nothing is overwritten on a guess.
        engine::Log::Warning("OfflineDownloadService: the stored job under '" +
                             std::string(SettingKey) + "' is not readable (" +
                             (error.empty() ? "unknown state" : error) +
                             "); no offline download is resumed.");
        return;
    }
    m_State = state;
    m_TotalBytes = std::max<std::int64_t>(0, total);
    Changed();
    // Paused and Done jobs are scanned too: the first needs its remaining size, the second may
    // have new groups to fetch. Only a Running job starts downloading after the scan.
    if (m_State != State::Idle) Plan();
}

// Whatever was present at planning time, plus finished groups, plus the running one. With a total
// of 1000, 600 missing at the scan, 200 finished since and 80 of the current group, the result is
// 1000 - 600 + 200 + 80 = 680. The running group counts for at most its planned size.
std::int64_t OfflineDownloadService::DoneBytes() const {
    std::int64_t done = m_TotalBytes - m_RemainingBytes + m_FinishedBytes;
    if (m_InFlight && m_Next < m_Queue.size())
        done += std::min(m_GroupBytes + m_CurFileBytes, m_Queue[m_Next].second);
    if (m_State == State::Done) done = m_TotalBytes;
    return std::clamp<std::int64_t>(done, 0, m_TotalBytes);
}

void OfflineDownloadService::Persist() {
    if (!GameEntry::HasCore()) return;
    const nlohmann::json job = {{"state", ToString(m_State)}, {"totalBytes", m_TotalBytes}};
    auto& setting = GameEntry::Setting();
    setting.SetString(SettingKey, job.dump());
    setting.SaveInBackground();
}

void OfflineDownloadService::Plan() {
    // A scan already under way is enough: its result goes through OnPlanned(), which acts on the
    // state at that moment.
    if (m_Scan.Busy() || !GameEntry::HasCore()) return;
    auto snapshot = ResourceStorage::Take(GameEntry::Resource());
    m_Scan.Start([snapshot = std::move(snapshot)] { return ResourceStorage::Scan(snapshot); });
    engine::App* app = engine::App::Current();
    if (app == nullptr) {
        m_Scan.Join();
        return;
    }
    // Polled every frame until the result is in: one atomic load a frame.
    m_ScanPoll = app->AddUpdateHook([service = this](const engine::FrameTime&) {
        OfflineDownloadService* self = service;
        if (auto scan = self->m_Scan.Poll()) {
            // Removing the hook drops this closure: only locals are used after it.
            self->StopPolling();
            self->OnPlanned(std::move(*scan));
        }
    });
}

void OfflineDownloadService::StopPolling() {
    // 0 stands for no hook installed, so calling this twice does no harm.
    if (m_ScanPoll == 0) return;
    if (engine::App* app = engine::App::Current()) app->RemoveUpdateHook(m_ScanPoll);
    m_ScanPoll = 0;
}

void OfflineDownloadService::OnPlanned(StorageScan scan) {
    m_Queue.clear();
    m_RemainingBytes = 0;
    for (const auto& pack : scan.packs) {
        if (pack.missingBytes <= 0) continue;
        m_Queue.emplace_back(pack.group, pack.missingBytes);
        m_RemainingBytes += pack.missingBytes;
    }
    m_Next = 0;
    m_FinishedBytes = 0;
    // The total never shrinks during a job: a stored 1000 with 600 still missing shows 400 as
    // done. A new job starts from 0 and takes the missing size as its total.
    m_TotalBytes = std::max(m_TotalBytes, m_RemainingBytes);
    m_PlanValid = true;
    // A finished job with new packs on the server is no longer finished.
    if (m_State == State::Done && !m_Queue.empty()) m_State = State::Idle;
    Persist();
    Changed();
    Next();
}

void OfflineDownloadService::Next() {
    // Callers need not check the state themselves: this does nothing while paused, while a group
    // is in flight or before a plan exists. An empty queue in a running job leads straight to
    // Done.
    if (m_State != State::Running || m_InFlight || !m_PlanValid) return;
    if (m_Next >= m_Queue.size()) {
        m_State = State::Done;
        engine::Log::Info("OfflineDownloadService: every picture pack is on the device.");
        Persist();
        Changed();
        return;
    }
    const std::string group = m_Queue[m_Next].first;
    m_InFlight = true;
    m_CurFile.clear();
    m_CurFileBytes = 0;
    m_GroupBytes = 0;
    // Captured by value so that both callbacks can be matched against the generation current when
    // they arrive.
    const std::uint64_t generation = m_Generation;
    framework::UpdateResourceGroupCallbacks callbacks;
    callbacks.progress = [this, generation](const std::string&, const std::string& file,
                                            std::int64_t current, std::int64_t total) {
        if (generation == m_Generation) OnProgress(file, current, total);
    };
    callbacks.complete = [this, generation](const std::string& name, bool ok) {
        OnComplete(generation, name, ok);
    };
    GameEntry::Resource().UpdateResourceGroup(group, std::move(callbacks));
}

void OfflineDownloadService::OnProgress(const std::string& file, std::int64_t current,
                                        std::int64_t total) {
    (void)total;
    // `current` counts within one file, so the previous file's bytes are added to the group when
    // the name changes. After 40 bytes of one file and 10 of the next, m_GroupBytes is 40 and
    // m_CurFileBytes 10.
    if (file != m_CurFile) {
        m_GroupBytes += m_CurFileBytes;
        m_CurFile = file;
    }
    m_CurFileBytes = current;
    Changed();
}

void OfflineDownloadService::OnComplete(std::uint64_t generation, const std::string& group,
                                        bool ok) {
    if (generation != m_Generation) return;
    m_InFlight = false;
    if (!ok) {
        // m_Next stays where it is, so the next Start() tries this same group again.
        m_FailedGroup = group;
        if (m_State == State::Running) m_State = State::Paused;
        engine::Log::Warning("OfflineDownloadService: '" + group +
                             "' could not be downloaded; the job is paused.");
        Persist();
        Changed();
        // The storage form shows the failure itself; elsewhere a notice says so.
        if (GameEntry::HasCore() && !UIExtension::HasUIForm(UIFormId::ResManageFrom))
            UIExtension::OpenUIForm(UIFormId::MsgDialog, DialogForms::Text("ResOfflineFailedKey"));
        return;
    }
    PlayerService::Instance().OnFinishDownload(CallBackStatus::CALL_SUCCESS, 0, 0, group);
    // The planned size is booked, not the bytes reported by progress. m_InFlight is already false,
    // so DoneBytes() does not count the group twice.
    if (m_Next < m_Queue.size()) m_FinishedBytes += m_Queue[m_Next].second;
    ++m_Next;
    m_FailedGroup.clear();
    Changed();
    Next();
}

}  // namespace game
