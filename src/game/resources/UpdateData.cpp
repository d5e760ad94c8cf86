/*
 * Takes records of single updating files from the reference pool, fills them and gives them back.
 */
#include "game/resources/UpdateData.h"

#include "framework/ReferencePool.h"

namespace game {

UpdateData* UpdateData::Create(const std::string& pathName, const std::string& groupName,
                               std::int64_t totalLength) {
    auto* data = framework::ReferencePool::Acquire<UpdateData>();
    data->mPathName = pathName;
    data->GroupName = groupName;
    data->TotalLength = totalLength;
    return data;
}

void UpdateData::Clear() {
    mPathName.clear();
    // Only the link is dropped; the request is not released from here.
    DownloadData = nullptr;
    GroupName.clear();
    Length = 0;
    TotalLength = 0;
}

void UpdateData::Release() {
    framework::ReferencePool::Release(this);
}

}  // namespace game
