#pragma once
// One resource file seen updating: its path, the request of its group (none when the group
// is not queued here), and how far it has come. Pooled.

#include <cstdint>
#include <string>

#include "framework/IReference.h"

namespace game {

class ResDownloadData;

class UpdateData final : public framework::IReference {
public:
    std::string mPathName;
    ResDownloadData* DownloadData = nullptr;
    std::string GroupName;
    std::int64_t Length = 0;
    std::int64_t TotalLength = 0;

    const std::string& PathName() const { return mPathName; }

    // A record from the pool.
    static UpdateData* Create(const std::string& pathName, const std::string& groupName,
                              std::int64_t totalLength);
    void Clear() override;
    // Back to the pool.
    void Release();
};

}  // namespace game
