/*
 * Takes saved-game answers as text, drops those that are not JSON, stores the rest and then calls
 * the callback if one is set. A dropped answer leaves the previously stored one in place.
 */
#include "game/platform/GPSaveGameService.h"

#include <nlohmann/json.hpp>
#include "engine/Log.h"

#include "game/app/QKDebug.h"

namespace game {
namespace {

bool IsJson(const std::string& json) {
    if (!nlohmann::json::accept(json)) {
        engine::Log::Warning("Saved-game answer ignored, not JSON: " + json.substr(0, 200));
        return false;
    }
    return true;
}

}  // namespace

void GPSaveGameService::OnGetSnapshot(const std::string& json) {
    if (!IsJson(json)) return;
    SnapshotData_ = SnapshotData{json};
    if (OnGetSnapshotCallBack) OnGetSnapshotCallBack(*SnapshotData_);
}

void GPSaveGameService::OnGetMultipleSnapshots(const std::string& json) {
    if (!IsJson(json)) return;
    SnapshotDataList_ = SnapshotDataList{json};
    if (OnGetMultipleSnapshotsCallBack) OnGetMultipleSnapshotsCallBack(*SnapshotDataList_);
}

void GPSaveGameService::DoDestroy() {
    SnapshotData_.reset();
    SnapshotDataList_.reset();
    // Clearing the callbacks also releases whatever they captured, and later answers find no
    // receiver.
    OnGetSnapshotCallBack = nullptr;
    OnGetMultipleSnapshotsCallBack = nullptr;
}

}  // namespace game
