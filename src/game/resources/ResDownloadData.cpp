/*
 * Fills pooled download requests, edits their callback lists by key and passes a progress or
 * outcome report on to the attached callers. Create takes a record from the reference pool and
 * Release gives it back, so a pointer must not be used after Release.
 */
#include "game/resources/ResDownloadData.h"

#include <algorithm>

#include "framework/ReferencePool.h"

namespace game {

ResDownloadData* ResDownloadData::Create(const std::string& groupName, std::int32_t priority,
                                         ResDownloadCallBack callBack) {
    auto* data = framework::ReferencePool::Acquire<ResDownloadData>();
    data->GroupName = groupName;
    data->Attach(std::move(callBack));
    data->IsDownload = false;
    data->Priority = priority;
    return data;
}

void ResDownloadData::Attach(ResDownloadCallBack callBack) {
    if (!callBack) return;
    // A null key is not compared, so several callbacks without a key can sit side by side, and
    // Detach cannot remove them.
    if (callBack.key != nullptr &&
        std::any_of(CallBack.begin(), CallBack.end(),
                    [&](const ResDownloadCallBack& c) { return c.key == callBack.key; }))
        return;
    CallBack.push_back(std::move(callBack));
}

bool ResDownloadData::Detach(const void* key) {
    if (key == nullptr) return false;
    const auto removed =
        std::erase_if(CallBack, [key](const ResDownloadCallBack& c) { return c.key == key; });
    return removed > 0;
}

void ResDownloadData::Invoke(CallBackStatus status, std::int64_t current, std::int64_t total,
                             const std::string& name) const {
    if (CallBack.empty()) return;
    // A copy: a callback may cancel itself or close the form that owns another one.
    const std::vector<ResDownloadCallBack> callbacks = CallBack;
    // The caller may pass this record's own GroupName, which changes if a callback causes the
    // record to be cleared.
    const std::string group = name;
    for (const ResDownloadCallBack& c : callbacks) c.fn(status, current, total, group);
}

void ResDownloadData::Clear() {
    GroupName.clear();
    CallBack.clear();
    IsDownload = false;
    Priority = 0;
    RunId = 0;
}

void ResDownloadData::Release() {
    framework::ReferencePool::Release(this);
}

}  // namespace game
