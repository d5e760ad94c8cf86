/*
 * Checks one resource group, downloads what it lacks and leaves once m_UpdateAllComplete is set.
 * OnEnter resets the run, subscribes to four download events and runs the check; a positive count
 * opens the form and starts the update, and a zero count sets the flag at once. The event handlers
 * keep a list of byte counts per file, from which RefreshProgress derives the bar and its text.
 * The group's result comes by a separate callback, which sets the flag that OnUpdate polls or
 * shows a prompt leading to RetryUpdate. That callback and the prompt check m_Alive and m_Run
 * before touching the object.
 */
#include "game/app/ProcedureUpdateResource.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Node.h"
#include "framework/EventSystem.h"
#include "framework/ResourceComponent.h"
#include "framework/ResourceUpdateChangedEventArgs.h"
#include "framework/ResourceUpdateFailureEventArgs.h"
#include "framework/ResourceUpdateStartEventArgs.h"
#include "framework/ResourceUpdateSuccessEventArgs.h"
#include "game/app/GameEntry.h"
#include "game/app/Procedures.h"
#include "game/app/QKDebug.h"
#include "game/app/UpdateResourceEventArgs.h"
#include "game/app/UpdateResourceForm.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/util/ByteSizeText.h"

namespace game {
namespace {

// Joined with this to form a subscription key. Unsubscribe has to build the same pair for an event
// as Subscribe did, or the handler stays registered.
enum HandlerTag : std::uintptr_t { kStart = 1, kChanged, kSuccess, kFailure };

}  // namespace

ProcedureUpdateResource::ProcedureUpdateResource() = default;

ProcedureUpdateResource::~ProcedureUpdateResource() {
    *m_Alive = false;
    // The handlers capture a plain this, so they have to be removed before the object goes.
    Unsubscribe();
}

void ProcedureUpdateResource::OnEnter(ProcedureOwner&) {
    // The first entry makes this 1, leaving makes it 2 and a second entry 3, so a prompt opened in
    // run 1 no longer matches afterwards.
    ++m_Run;
    m_UpdateAllComplete = false;
    m_GroupSucceeded = false;
    m_UpdateCount = 0;
    m_UpdateTotalZipLength = 0;
    m_UpdateSuccessCount = 0;
    m_UpdateLengthData.clear();
    m_UpdateResourceForm = nullptr;
    m_FormNode = {};
    RetryTime = 0;
    // Comes before the check, which may start downloads straight away. A missed start event would
    // leave the file without an entry, and its later progress would be turned away with a warning.
    Subscribe();
    UpdateResourceEventArgs::Post(this, UpdateResourceEventType::UpdateResource);
    CheckResources();
}

void ProcedureUpdateResource::OnUpdate(ProcedureOwner& owner, float, float) {
    // The change waits for an update because the flag can be set while OnEnter is still running or
    // inside a resource callback.
    if (!m_UpdateAllComplete) return;
    ChangeProcedure<ProcedurePreload>(owner);
}

void ProcedureUpdateResource::OnLeave(ProcedureOwner&, bool) {
    ++m_Run;
    DestroyForm();
    Unsubscribe();
}

void ProcedureUpdateResource::DestroyForm() {
    // The form pointer says nothing about whether its node still exists, so the node is reached
    // through the reference, which can be tested.
    if (engine::Node* node = m_FormNode.Get()) node->Destroy();
    m_FormNode = {};
    m_UpdateResourceForm = nullptr;
}

void ProcedureUpdateResource::Subscribe() {
    if (m_Subscribed) return;
    auto& events = GameEntry::Event();
    events.Subscribe(
        framework::ResourceUpdateStartEventArgs::EventId, {this, kStart},
        [this](const void*, const framework::GameEventArgs& e) { OnResourceUpdateStart(e); });
    events.Subscribe(
        framework::ResourceUpdateChangedEventArgs::EventId, {this, kChanged},
        [this](const void*, const framework::GameEventArgs& e) { OnResourceUpdateChanged(e); });
    events.Subscribe(
        framework::ResourceUpdateSuccessEventArgs::EventId, {this, kSuccess},
        [this](const void*, const framework::GameEventArgs& e) { OnResourceUpdateSuccess(e); });
    events.Subscribe(
        framework::ResourceUpdateFailureEventArgs::EventId, {this, kFailure},
        [this](const void*, const framework::GameEventArgs& e) { OnResourceUpdateFailure(e); });
    m_Subscribed = true;
}

void ProcedureUpdateResource::Unsubscribe() {
    if (!m_Subscribed) return;
    // Cleared before the core is tested, so the object counts as unsubscribed even when the event
    // component can no longer be reached.
    m_Subscribed = false;
    if (!GameEntry::HasCore()) return;
    auto& events = GameEntry::Event();
    events.Unsubscribe(framework::ResourceUpdateStartEventArgs::EventId, {this, kStart});
    events.Unsubscribe(framework::ResourceUpdateChangedEventArgs::EventId, {this, kChanged});
    events.Unsubscribe(framework::ResourceUpdateSuccessEventArgs::EventId, {this, kSuccess});
    events.Unsubscribe(framework::ResourceUpdateFailureEventArgs::EventId, {this, kFailure});
}

void ProcedureUpdateResource::CheckResources() {
    // Only the group the game needs to start counts here; the picture groups are fetched
    // on demand during play.
    const auto result = GameEntry::Resource().CheckResources(BaseGroup);
    // The check gives one total, which serves as both the plain and the compressed length, so the
    // log shows the same number twice. The two zeros are the moved and removed counts, which
    // OnCheckComplete ignores.
    OnCheckComplete(0, 0, result.updateCount, result.updateTotalLength, result.updateTotalLength);
}

void ProcedureUpdateResource::OnCheckComplete(int, int, int updateCount,
                                              std::int64_t updateTotalLength,
                                              std::int64_t updateTotalZipLength) {
    engine::Log::Info("Check resources complete, '" + std::to_string(updateCount) +
                      "' resources need to update, zip length is '" +
                      std::to_string(updateTotalZipLength) + "', unzip length is '" +
                      std::to_string(updateTotalLength) + "'.");
    m_UpdateCount = updateCount;
    m_UpdateTotalZipLength = updateTotalZipLength;
    if (updateCount > 0) {
        StartUpdate();
    } else {
        // With nothing to download no form is created, and the next OnUpdate goes on to the
        // preload.
        m_UpdateAllComplete = true;
    }
}

void ProcedureUpdateResource::StartUpdate() {
    // A retry comes through here too and keeps the form that is already open. If Create returns
    // null the download still runs, and RefreshProgress simply has nothing to draw on.
    if (!m_FormNode) {
        m_UpdateResourceForm = UpdateResourceForm::Create();
        if (m_UpdateResourceForm != nullptr) m_FormNode = m_UpdateResourceForm->GetNode().Ref();
    }
    engine::Log::Info(std::string("Start update resource group '") + BaseGroup + "' ...");
    const unsigned run = m_Run;
    std::weak_ptr<bool> alive = m_Alive;
    framework::UpdateResourceGroupCallbacks callbacks;
    callbacks.complete = [this, alive, run](const std::string& group, bool result) {
        // The alive test has to stand first, because comparing m_Run already reads through this.
        if (alive.lock() && run == m_Run) OnUpdateComplete(group, result);
    };
    GameEntry::Resource().UpdateResourceGroup(BaseGroup, std::move(callbacks));
}

void ProcedureUpdateResource::OnUpdateComplete(const std::string& groupName, bool result) {
    if (groupName != BaseGroup) return;
    if (result) {
        QKDebug::Log("Update resource group 'Base' complete with no errors.");
        QKDebug::Log("Start update resource group 'Music' ...");
        // Set before the refresh: with no started files the total is 0, and ProgressValue then
        // returns 1 only if this flag is true.
        m_GroupSucceeded = true;
        RefreshProgress();
        m_UpdateAllComplete = true;
        return;
    }
    engine::Log::Error("Update resource group 'Base' complete with errors.");
    // The preload could not finish without the missing files: the player is asked to try
    // again, and the group is updated anew.
    const unsigned run = m_Run;
    std::weak_ptr<bool> alive = m_Alive;
    GameServiceLinks::Prompt prompt{"NetErrorFormKey", "CheckVersion.Tips5", "RetryKey", 1.0f,
                                    [this, alive, run] {
                                        if (alive.lock() && run == m_Run) RetryUpdate();
                                    }};
    GameServiceLinks::Call(GameServiceLinks::Current().ShowPrompt, "ShowPrompt", prompt);
}

void ProcedureUpdateResource::RetryUpdate() {
    // Old entries go first, so that files starting again are added afresh instead of being taken
    // for duplicates in OnResourceUpdateStart.
    m_UpdateLengthData.clear();
    m_UpdateSuccessCount = 0;
    const auto result = GameEntry::Resource().CheckResources(BaseGroup);
    m_UpdateCount = result.updateCount;
    m_UpdateTotalZipLength = result.updateTotalLength;
    if (result.updateCount == 0) {
        m_UpdateAllComplete = true;
        return;
    }
    StartUpdate();
}

ProcedureUpdateResource::UpdateLengthData* ProcedureUpdateResource::Find(const std::string& name) {
    // The pointer returned points into the vector and holds only until an entry is added or
    // erased.
    const auto it = std::find_if(m_UpdateLengthData.begin(), m_UpdateLengthData.end(),
                                 [&name](const UpdateLengthData& d) { return d.Name() == name; });
    return it != m_UpdateLengthData.end() ? &*it : nullptr;
}

void ProcedureUpdateResource::OnResourceUpdateStart(const framework::GameEventArgs& e) {
    const auto& args = static_cast<const framework::ResourceUpdateStartEventArgs&>(e);
    if (args.GroupName != BaseGroup) return;
    // A second start of a listed file sets its bytes back to 0 and keeps the one entry; adding
    // another would count its total twice.
    if (UpdateLengthData* entry = Find(args.Name)) {
        QKDebug::Log("Update resource '" + args.Name + "' is invalid.");
        entry->Length = 0;
        RefreshProgress();
        return;
    }
    // The total covers started files only, so the bar can fall back: 80 of 100 bytes is 0.8, and
    // once another file of 100 starts it is 80 of 200, or 0.4. The drop shows at the next refresh.
    m_UpdateLengthData.emplace_back(args.Name, args.ZipLength);
}

void ProcedureUpdateResource::OnResourceUpdateChanged(const framework::GameEventArgs& e) {
    const auto& args = static_cast<const framework::ResourceUpdateChangedEventArgs&>(e);
    if (args.GroupName != BaseGroup) return;
    UpdateLengthData* entry = Find(args.Name);
    if (entry == nullptr) {
        engine::Log::Warning("Update resource '" + args.Name + "' is invalid.");
        return;
    }
    // Assigned, not added: the event's figure is taken as the running total of the file.
    entry->Length = args.CurrentLength;
    RefreshProgress();
}

void ProcedureUpdateResource::OnResourceUpdateSuccess(const framework::GameEventArgs& e) {
    const auto& args = static_cast<const framework::ResourceUpdateSuccessEventArgs&>(e);
    if (args.GroupName != BaseGroup) return;
    engine::Log::Info("Update resource '" + args.Name + "' success.");
    UpdateLengthData* entry = Find(args.Name);
    if (entry == nullptr) {
        engine::Log::Warning("Update resource '" + args.Name + "' is invalid.");
        return;
    }
    // Counts the file as full whatever the last change event reported, so it adds equal amounts to
    // both sums.
    entry->Length = entry->TotalLength;
    ++m_UpdateSuccessCount;
    RefreshProgress();
}

void ProcedureUpdateResource::OnResourceUpdateFailure(const framework::GameEventArgs& e) {
    const auto& args = static_cast<const framework::ResourceUpdateFailureEventArgs&>(e);
    if (args.GroupName != BaseGroup) return;
    engine::Log::Error("Update resource '" + args.Name + "' failure from '" + args.DownloadUri +
                       "' with error message '" + args.ErrorMessage + "', retry count '" +
                       std::to_string(args.RetryCount) + "'.");
    // With a TotalRetryCount of 3, failures numbered 0 to 2 go on to drop the entry, while number
    // 3 stops here and keeps it. The group's callback decides what happens after the last failure.
    if (args.RetryCount >= args.TotalRetryCount) return;
    // The file waits for its retry: its bytes leave the sums until it starts again.
    const auto it =
        std::find_if(m_UpdateLengthData.begin(), m_UpdateLengthData.end(),
                     [&args](const UpdateLengthData& d) { return d.Name() == args.Name; });
    if (it == m_UpdateLengthData.end()) {
        engine::Log::Warning("Update resource '" + args.Name + "' is invalid.");
        return;
    }
    m_UpdateLengthData.erase(it);
    RefreshProgress();
}

std::pair<std::int64_t, std::int64_t> ProcedureUpdateResource::Sums() const {
    std::int64_t done = 0;
    std::int64_t total = 0;
    for (const auto& entry : m_UpdateLengthData) {
        done += entry.Length;
        total += entry.TotalLength;
    }
    return {done, total};
}

std::string ProcedureUpdateResource::ProgressText() const {
    const auto [done, total] = Sums();
    return "Downloading..." + ByteSizeText::Format(done) + "/" + ByteSizeText::Format(total);
}

float ProcedureUpdateResource::ProgressValue() const {
    const auto [done, total] = Sums();
    // Guards the division. The list is empty before the first start, and again when a failure has
    // erased its only entry.
    if (total <= 0) return m_GroupSucceeded ? 1.0f : 0.0f;
    // Divided as doubles, since whole-number division would turn 50 of 200 into 0 instead of 0.25.
    return static_cast<float>(static_cast<double>(done) / static_cast<double>(total));
}

void ProcedureUpdateResource::RefreshProgress() {
    // Form() is null before the form is created and after its node has gone, so events arriving
    // then update the counts without drawing.
    if (UpdateResourceForm* form = Form()) form->SetProgress(ProgressValue(), ProgressText());
}

}  // namespace game
