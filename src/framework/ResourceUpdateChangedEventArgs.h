/*
 * Carries one progress report of a file from the downloader to event handlers, in a pooled object
 * that Create fills and Clear empties.
 */
#pragma once
// Posted by the resource downloader as a file download progresses.

#include <cstdint>
#include <string>

#include "framework/GameEventArgs.h"
#include "framework/ReferencePool.h"

namespace framework {

class ResourceUpdateChangedEventArgs final : public GameEventArgs {
public:
    static constexpr int EventId = MakeEventId("framework.ResourceUpdateChanged");
    int Id() const override { return EventId; }

    std::string Name;
    std::string GroupName;
    std::string DownloadUri;
    std::int64_t CurrentLength = 0;  // bytes done
    // The downloader passes the file's full length here, so CurrentLength 256 with ZipLength 1024
    // means a quarter is done.
    std::int64_t ZipLength = 0;

    static ResourceUpdateChangedEventArgs* Create(std::string name, std::string groupName,
                                                  std::string downloadUri,
                                                  std::int64_t currentLength,
                                                  std::int64_t zipLength) {
        auto* e = ReferencePool::Acquire<ResourceUpdateChangedEventArgs>();
        e->Name = std::move(name);
        e->GroupName = std::move(groupName);
        e->DownloadUri = std::move(downloadUri);
        e->CurrentLength = currentLength;
        e->ZipLength = zipLength;
        return e;
    }
    // Resets what Create fills, so that a reused object keeps nothing of an earlier file; a field
    // added there needs its reset here.
    void Clear() override {
        Name.clear();
        GroupName.clear();
        DownloadUri.clear();
        CurrentLength = 0;
        ZipLength = 0;
    }
};

}  // namespace framework
