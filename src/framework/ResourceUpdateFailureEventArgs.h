/*
 * Carries one failed attempt at a file, with its reason and its place in the retry count, in a
 * pooled object that Create fills and Clear empties.
 */
#pragma once
// Posted by the resource downloader when a file download failed; it retries while RetryCount is
// below TotalRetryCount.

#include <cstdint>
#include <string>

#include "framework/GameEventArgs.h"
#include "framework/ReferencePool.h"

namespace framework {

class ResourceUpdateFailureEventArgs final : public GameEventArgs {
public:
    static constexpr int EventId = MakeEventId("framework.ResourceUpdateFailure");
    int Id() const override { return EventId; }

    std::string Name;
    std::string GroupName;
    std::string DownloadUri;
    // Retries made before this failure, so 0 when the first attempt fails. With TotalRetryCount 3,
    // the event holding 3 is the last one and its group fails.
    int RetryCount = 0;
    int TotalRetryCount = 0;
    std::string ErrorMessage;

    static ResourceUpdateFailureEventArgs* Create(std::string name, std::string groupName,
                                                  std::string downloadUri, int retryCount,
                                                  int totalRetryCount, std::string errorMessage) {
        auto* e = ReferencePool::Acquire<ResourceUpdateFailureEventArgs>();
        e->Name = std::move(name);
        e->GroupName = std::move(groupName);
        e->DownloadUri = std::move(downloadUri);
        e->RetryCount = retryCount;
        e->TotalRetryCount = totalRetryCount;
        e->ErrorMessage = std::move(errorMessage);
        return e;
    }
    // Covers the same fields as Create, so that a reused object shows no old error text or counts.
    void Clear() override {
        Name.clear();
        GroupName.clear();
        DownloadUri.clear();
        RetryCount = 0;
        TotalRetryCount = 0;
        ErrorMessage.clear();
    }
};

}  // namespace framework
