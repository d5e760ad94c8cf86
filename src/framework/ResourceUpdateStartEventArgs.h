#pragma once
// Posted by the resource downloader when a file of a group starts downloading (again).

#include <cstdint>
#include <string>

#include "framework/GameEventArgs.h"
#include "framework/ReferencePool.h"

namespace framework {

class ResourceUpdateStartEventArgs final : public GameEventArgs {
public:
    static constexpr int EventId = MakeEventId("framework.ResourceUpdateStart");
    int Id() const override { return EventId; }

    std::string Name;  // resource file (asset path)
    std::string GroupName;
    std::string DownloadUri;
    std::int64_t CurrentLength = 0;  // bytes already there
    std::int64_t ZipLength = 0;      // the file's length on the server
    int RetryCount = 0;

    static ResourceUpdateStartEventArgs* Create(std::string name, std::string groupName,
                                                std::string downloadUri, std::int64_t currentLength,
                                                std::int64_t zipLength, int retryCount) {
        auto* e = ReferencePool::Acquire<ResourceUpdateStartEventArgs>();
        e->Name = std::move(name);
        e->GroupName = std::move(groupName);
        e->DownloadUri = std::move(downloadUri);
        e->CurrentLength = currentLength;
        e->ZipLength = zipLength;
        e->RetryCount = retryCount;
        return e;
    }
    void Clear() override {
        Name.clear();
        GroupName.clear();
        DownloadUri.clear();
        CurrentLength = 0;
        ZipLength = 0;
        RetryCount = 0;
    }
};

}  // namespace framework
