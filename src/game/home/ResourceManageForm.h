#pragma once
// The storage page, opened from the settings page: the downloaded picture packs by kind
// (stages, daily pictures, albums) with their sizes on disk and the total, "Delete" per
// kind and for all, and the offline download with its progress bar, pause and resume.
// Sizes are counted and files removed on worker threads; the page shows "…" meanwhile.
// A cleanup keeps the shipped pictures and those in play (ResourceStorage::ProtectedGroups)
// and tells the player service, so a deleted pack is fetched again when next needed.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/gameplay/ResultDialog.h"
#include "game/resources/OfflineDownloadService.h"
#include "game/resources/ResourceStorage.h"
#include "game/util/BackgroundTask.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class ResourceManageForm : public ResultDialog {
public:
    static constexpr const char* LogicName = "ResourceManageForm";
    static void Register();

    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    // Picks up finished scans and removals, follows the offline job; the back key closes.
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    // Deletes the packs of one kind (nullopt: every kind).
    void OnDeleteClick(std::optional<PackKind> kind);
    // Starts, pauses or resumes the offline download.
    void OnOfflineClick();
    void OnCloseClick();

    // The last scan; nullopt until the first one finished.
    const std::optional<StorageScan>& LastScan() const { return m_LastScan; }
    // Whether a scan or a removal is running.
    bool Working() const { return m_Scan.Busy() || m_Remove.Busy(); }

protected:
    void Bind(engine::FormBinding& bind) override;

private:
    struct Row {
        engine::Text* size = nullptr;
        engine::Button* button = nullptr;
        engine::Image* buttonImage = nullptr;
    };

    void Rescan();
    void OnRemoved(std::int64_t freed);
    void ShowSizes();
    void ShowOffline();
    static void SetEnabled(const Row& row, bool enabled);

    std::array<Row, PackKindCount> m_Rows;
    Row m_Total;
    Row m_Offline;
    engine::Image* m_Fill = nullptr;
    engine::Text* m_Status = nullptr;

    BackgroundTask<StorageScan> m_Scan;
    BackgroundTask<std::int64_t> m_Remove;
    std::optional<StorageScan> m_LastScan;
    std::vector<std::string> m_Removing;
    bool m_RescanWanted = false;
    float m_SinceScan = 0.0f;
    std::uint64_t m_ShownRevision = 0;
    OfflineDownloadService::State m_ShownState = OfflineDownloadService::State::Idle;
};

}  // namespace game
