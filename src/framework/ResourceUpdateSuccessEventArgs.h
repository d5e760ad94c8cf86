/*
 * Tells handlers that one file of a group is complete, in a pooled object that Create fills and
 * Clear empties; the group's own completion callback comes later.
 */
#pragma once
// Posted by the resource downloader when a file arrived, was verified and moved into the cache.

#include <cstdint>
#include <string>

#include "framework/GameEventArgs.h"
#include "framework/ReferencePool.h"

namespace framework {

class ResourceUpdateSuccessEventArgs final : public GameEventArgs {
public:
    static constexpr int EventId = MakeEventId("framework.ResourceUpdateSuccess");
    int Id() const override { return EventId; }

    std::string Name;
    std::string GroupName;
    std::string DownloadUri;
    // The downloader passes the file's length from the version list both here and as ZipLength, so
    // the two are equal in its events.
    std::int64_t Length = 0;
    std::int64_t ZipLength = 0;

    static ResourceUpdateSuccessEventArgs* Create(std::string name, std::string groupName,
                                                  std::string downloadUri, std::int64_t length,
                                                  std::int64_t zipLength) {
        auto* e = ReferencePool::Acquire<ResourceUpdateSuccessEventArgs>();
        e->Name = std::move(name);
        e->GroupName = std::move(groupName);
        e->DownloadUri = std::move(downloadUri);
        e->Length = length;
        e->ZipLength = zipLength;
        return e;
    }
    // Must reset every field Create sets, so that a reused object holds nothing of the file
    // before.
    void Clear() override {
        Name.clear();
        GroupName.clear();
        DownloadUri.clear();
        Length = 0;
        ZipLength = 0;
    }
};

}  // namespace framework
