/*
 * Shows how much space the picture packs take, deletes them by kind or all together, and controls
 * the offline download job. Two tasks feed it: m_Scan measures the cache and m_Remove deletes
 * files, and OnUpdate polls both for results. m_LastScan holds the latest finished measurement;
 * without one nothing can be deleted. Deleting is also refused while the form is working or the
 * download runs. After a deletion, the player's record and the download plan are brought up to
 * date before a new scan starts.
 */
#include "game/home/ResourceManageForm.h"

#include <algorithm>
#include <set>

#include "engine/Button.h"
#include "engine/FormBinding.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "framework/LocalizationComponent.h"
#include "framework/ResourceComponent.h"
#include "framework/UIComponent.h"
#include "game/app/GameEntry.h"
#include "game/home/DialogForms.h"
#include "game/player/PlayerService.h"
#include "game/ui/UIExtension.h"

namespace game {

namespace {

using State = OfflineDownloadService::State;

// Indexed by PackKind: the loop index is cast to the enum for the sizes and the click handler, so
// this order must match it.
constexpr const char* kRowPaths[PackKindCount] = {"Panel/StageRow", "Panel/DailyRow",
                                                  "Panel/AlbumRow"};
// While the offline job fills the cache the sizes are counted again this often.
constexpr float kRescanSeconds = 2.0f;

// A size with the units of the player's language.
std::string Size(std::int64_t bytes) {
    return ResourceStorage::FormatSize(bytes, DialogForms::Text("ResUnitsKey"));
}

// Without a localization component the key itself is returned.
std::string Format(const std::string& key, const std::string& a, const std::string& b = {}) {
    if (!GameEntry::HasLocalization()) return key;
    return GameEntry::Localization().GetString(key, a, b);
}

}  // namespace

void ResourceManageForm::Register() {
    GameEntry::UI().RegisterUIFormLogic(LogicName,
                                        [] { return std::make_unique<ResourceManageForm>(); });
}

void ResourceManageForm::Bind(engine::FormBinding& bind) {
    // Leaves `button` unset; the caller adds it, as the click handlers differ.
    const auto bindRow = [&bind](const std::string& path, const char* button) {
        Row row;
        row.size = bind.Get<engine::Text>(path + "/Size");
        row.buttonImage = bind.Get<engine::Image>(path + "/" + button);
        return row;
    };
    for (int kind = 0; kind < PackKindCount; ++kind) {
        m_Rows[kind] = bindRow(kRowPaths[kind], "DeleteBtn");
        m_Rows[kind].button =
            bind.OnClick(std::string(kRowPaths[kind]) + "/DeleteBtn",
                         [this, kind] { OnDeleteClick(static_cast<PackKind>(kind)); });
    }
    m_Total = bindRow("Panel/TotalRow", "DeleteAllBtn");
    // No kind means the packs of all kinds.
    m_Total.button =
        bind.OnClick("Panel/TotalRow/DeleteAllBtn", [this] { OnDeleteClick(std::nullopt); });
    // Kept as a Row so that SetEnabled serves it too; here `size` holds the button's label.
    m_Offline.size = bind.Get<engine::Text>("Panel/OfflineBtn/Label");
    m_Offline.buttonImage = bind.Get<engine::Image>("Panel/OfflineBtn");
    m_Offline.button = bind.OnClick("Panel/OfflineBtn", [this] { OnOfflineClick(); });
    m_Fill = bind.Get<engine::Image>("Panel/Progress/Fill");
    m_Status = bind.Get<engine::Text>("Panel/Status");
    bind.OnClick("Panel/CloseBtn", [this] { OnCloseClick(); });
}

void ResourceManageForm::OnOpen(const std::any& userData) {
    ResultDialog::OnOpen(userData);
    // Without a measurement the rows read as scanning and deleting stays off until the new scan is
    // in.
    m_LastScan.reset();
    m_Removing.clear();
    Rescan();
    ShowSizes();
    ShowOffline();
}

void ResourceManageForm::OnClose(bool isShutdown, const std::any& userData) {
    // A removal in flight finishes here, so its record update is not lost with the page.
    if (m_Remove.Busy()) {
        // After the wait, the record and plan are updated as in OnRemoved, but with no message and
        // no rescan, since the page is closing.
        m_Remove.Join();
        if (!m_Removing.empty()) PlayerService::Instance().OnClearAsset(m_Removing);
        OfflineDownloadService::Instance().InvalidatePlan();
        m_Removing.clear();
    }
    m_Scan.Join();
    ResultDialog::OnClose(isShutdown, userData);
}

void ResourceManageForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    ResultDialog::OnUpdate(elapseSeconds, realElapseSeconds);
    if (DialogForms::BackPressed(*this)) OnCloseClick();
    if (auto scan = m_Scan.Poll()) {
        m_LastScan = std::move(*scan);
        // The interval restarts when the result arrives, so a slow scan is not followed by another
        // at once.
        m_SinceScan = 0.0f;
        ShowSizes();
        ShowOffline();
    }
    if (auto freed = m_Remove.Poll()) OnRemoved(*freed);

    const auto& job = OfflineDownloadService::Instance();
    // At 0.5 seconds a frame, a running job asks for a new scan on the fourth frame, when the sum
    // reaches 2.0.
    m_SinceScan += realElapseSeconds;
    if (job.GetState() != m_ShownState) {
        // The job started, paused or finished: what is on disk changed with it.
        m_RescanWanted = true;
        // Remembered so that one state change asks for one rescan. The rows are redrawn now
        // because a running job disables deleting.
        m_ShownState = job.GetState();
        ShowSizes();
    } else if (job.GetState() == State::Running && m_SinceScan >= kRescanSeconds) {
        m_RescanWanted = true;
    }
    // While the form is working the flag stays set, so the request is delayed to a later frame and
    // not lost.
    if (m_RescanWanted && !Working()) Rescan();
    if (job.Revision() != m_ShownRevision) ShowOffline();
}

void ResourceManageForm::Rescan() {
    // Cleared before the core check: without a core the request is dropped instead of being
    // repeated every frame.
    m_RescanWanted = false;
    m_SinceScan = 0.0f;
    if (!GameEntry::HasCore()) return;
    // The scan is given only this snapshot, moved into the task, and not the resource component
    // itself.
    auto snapshot = ResourceStorage::Take(GameEntry::Resource());
    m_Scan.Start([snapshot = std::move(snapshot)] { return ResourceStorage::Scan(snapshot); });
}

void ResourceManageForm::OnDeleteClick(std::optional<PackKind> kind) {
    // The buttons are disabled in these cases too, but the state may have changed since they were
    // last drawn.
    if (!m_LastScan || Working() ||
        OfflineDownloadService::Instance().GetState() == State::Running) {
        return;
    }
    const auto groups =
        ResourceStorage::Deletable(*m_LastScan, kind, ResourceStorage::ProtectedGroups());
    if (groups.empty()) return;
    const std::set<std::string> chosen(groups.begin(), groups.end());
    std::vector<std::filesystem::path> files;
    // With groups A and C chosen, and packs A, B and C holding 2, 3 and 1 cached files, the list
    // gets 3 files and B keeps its own.
    for (const auto& pack : m_LastScan->packs) {
        if (chosen.contains(pack.group))
            files.insert(files.end(), pack.cachedFiles.begin(), pack.cachedFiles.end());
    }
    // Kept until the deletion ends: the task returns only the freed bytes, while the player's
    // record needs the group names.
    m_Removing = groups;
    engine::Log::Info("ResourceManageForm: deleting " + std::to_string(groups.size()) +
                      " picture packs (" + std::to_string(files.size()) + " files).");
    m_Remove.Start([files = std::move(files)] { return ResourceStorage::Remove(files); });
    ShowSizes();
}

void ResourceManageForm::OnRemoved(std::int64_t freed) {
    // The files are gone before the record says so: a stop in between leaves a record of
    // packs that are missing, which the game checks and fetches again.
    PlayerService::Instance().OnClearAsset(m_Removing);
    // The download plan was made for the old cache contents, so it has to be worked out again.
    OfflineDownloadService::Instance().InvalidatePlan();
    m_Removing.clear();
    UIExtension::OpenUIForm(UIFormId::MsgDialog, Format("ResFreedKey", Size(freed)));
    // Until this scan finishes, the rows go on showing the sizes from before the deletion.
    Rescan();
}

void ResourceManageForm::SetEnabled(const Row& row, bool enabled) {
    if (row.button != nullptr) row.button->SetInteractable(enabled);
    if (row.buttonImage != nullptr) row.buttonImage->SetGrey(!enabled);
}

void ResourceManageForm::ShowSizes() {
    const bool canDelete =
        m_LastScan && !Working() && OfflineDownloadService::Instance().GetState() != State::Running;
    // Looked up only when deleting is possible. Otherwise the empty set is never used, because
    // canDelete stops the Deletable calls below.
    const auto keep = canDelete ? ResourceStorage::ProtectedGroups() : std::set<std::string>();
    for (int i = 0; i < PackKindCount; ++i) {
        const auto kind = static_cast<PackKind>(i);
        if (!m_LastScan) {
            DialogForms::SetText(m_Rows[i].size, DialogForms::Text("ResScanningKey"));
            SetEnabled(m_Rows[i], false);
            continue;
        }
        DialogForms::SetText(m_Rows[i].size,
                             Format("ResPackSizeKey", std::to_string(m_LastScan->KindPacks(kind)),
                                    Size(m_LastScan->KindBytes(kind))));
        SetEnabled(m_Rows[i],
                   canDelete && !ResourceStorage::Deletable(*m_LastScan, kind, keep).empty());
    }
    DialogForms::SetText(m_Total.size, m_LastScan ? Size(m_LastScan->TotalBytes())
                                                  : DialogForms::Text("ResScanningKey"));
    // canDelete implies a measurement, so m_LastScan is not dereferenced here before the first
    // scan is in.
    SetEnabled(m_Total,
               canDelete && !ResourceStorage::Deletable(*m_LastScan, std::nullopt, keep).empty());
}

void ResourceManageForm::ShowOffline() {
    const auto& job = OfflineDownloadService::Instance();
    // Stored on each draw, so OnUpdate draws again only after the revision has moved.
    m_ShownRevision = job.Revision();
    const std::int64_t total = job.TotalBytes();
    const std::int64_t done = job.DoneBytes();
    const std::string progress = Format("ResOfflineProgressKey", Size(done), Size(total));
    // A total of 0 gives an empty bar instead of a division by zero; 30 MB done of 120 MB gives
    // 0.25.
    float fill = total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 0.0f;
    std::string status;
    std::string button = DialogForms::Text("DownloadKey");
    bool enabled = true;
    switch (job.GetState()) {
        case State::Running:
            status = total > 0 ? progress : DialogForms::Text("ResScanningKey");
            button = DialogForms::Text("ResPauseKey");
            break;
        case State::Paused:
            // A failed download also shows up as Paused; a non-empty FailedGroup tells it from an
            // ordinary pause.
            status = job.FailedGroup().empty() ? Format("ResOfflinePausedKey", progress)
                                               : DialogForms::Text("ResOfflineFailedKey");
            button = DialogForms::Text("ResResumeKey");
            break;
        case State::Done:
            status = DialogForms::Text("ResOfflineDoneKey");
            fill = 1.0f;
            enabled = false;
            break;
        case State::Idle:
            // With the job idle, the scan decides: no scan yet or nothing missing disables the
            // button, otherwise the missing size is offered for download.
            if (!m_LastScan) {
                status = DialogForms::Text("ResScanningKey");
                enabled = false;
            } else if (m_LastScan->MissingBytes() == 0) {
                status = DialogForms::Text("ResOfflineDoneKey");
                fill = 1.0f;
                enabled = false;
            } else {
                status = Format("ResOfflineSizeKey", Size(m_LastScan->MissingBytes()));
                fill = 0.0f;
            }
            break;
    }
    if (m_Fill != nullptr) m_Fill->SetFillAmount(fill);
    DialogForms::SetText(m_Status, status);
    DialogForms::SetText(m_Offline.size, button);
    SetEnabled(m_Offline, enabled);
}

void ResourceManageForm::OnOfflineClick() {
    auto& job = OfflineDownloadService::Instance();
    // Start serves both a first start and a resume, so only the running state needs its own
    // branch.
    if (job.GetState() == State::Running)
        job.Pause();
    else
        job.Start();
    ShowOffline();
}

void ResourceManageForm::OnCloseClick() {
    FadeOut([this] { CloseOnce(); });
}

}  // namespace game
