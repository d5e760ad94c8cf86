#pragma once
// One queued resource group update: the group, whether its update runs, its priority and
// every caller waiting on it. Pooled, so a prefetch burst reuses its records.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/IReference.h"
#include "game/gameplay/GameServiceLinks.h"

namespace game {

// A caller's progress/completion callback. `key` names the caller (a form, a service) so
// that it can detach its own callback and so that a caller asking twice is told once.
struct ResDownloadCallBack {
    GameServiceLinks::DownloadCallback fn;
    const void* key = nullptr;

    explicit operator bool() const { return static_cast<bool>(fn); }
};

class ResDownloadData final : public framework::IReference {
public:
    std::string GroupName;
    bool IsDownload = false;
    std::int32_t Priority = 0;
    std::vector<ResDownloadCallBack> CallBack;
    // Which start of the update this is, so a late completion of an older attempt is told
    // apart.
    std::uint64_t RunId = 0;

    // A record from the pool for `groupName` with `callBack` attached.
    static ResDownloadData* Create(const std::string& groupName, std::int32_t priority,
                                   ResDownloadCallBack callBack);
    // Adds a callback after the others; an empty one, or a second one of the same key, is
    // not added.
    void Attach(ResDownloadCallBack callBack);
    // Removes the callbacks of `key`; false when none was attached.
    bool Detach(const void* key);
    // Calls every attached callback in attach order. A callback may detach callbacks or
    // queue requests while this runs; the ones attached when the call began are called.
    void Invoke(CallBackStatus status, std::int64_t current, std::int64_t total,
                const std::string& name) const;

    void Clear() override;
    // Back to the pool.
    void Release();
};

}  // namespace game
