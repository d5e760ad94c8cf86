#pragma once
// The saved-game service: receives the native side's saved-game answers (one snapshot or
// a list of them), keeps the last of each and hands it to the waiting callback.

#include <functional>
#include <optional>
#include <string>

#include "game/app/QKInstance.h"
#include "game/platform/SnapshotData.h"

namespace game {

class GPSaveGameService : public QKInstance<GPSaveGameService> {
public:
    void OnGetSnapshot(const std::string& json);
    void OnGetMultipleSnapshots(const std::string& json);
    void DoDestroy() override;

    std::optional<SnapshotData> SnapshotData_;
    std::optional<SnapshotDataList> SnapshotDataList_;
    std::function<void(const SnapshotData&)> OnGetSnapshotCallBack;
    std::function<void(const SnapshotDataList&)> OnGetMultipleSnapshotsCallBack;

private:
    friend class QKInstance<GPSaveGameService>;
    GPSaveGameService() = default;
};

}  // namespace game
