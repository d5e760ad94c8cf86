#pragma once
// The seam for the resource downloader: ResourceComponent hands group updates to the
// installed updater, which brings every file of the group from the content server into the
// cache folder (temporary file, length and hash verified, then moved) and reports per-file
// progress and the group's completion on the main thread from its Update. Per-file progress
// is also posted as ResourceUpdateStart/Changed/Success/FailureEventArgs.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/FrameTime.h"

namespace framework {

class ResourceComponent;

struct UpdateResourceGroupCallbacks {
    // group, resource file, bytes done, the file's length
    std::function<void(const std::string& group, const std::string& fileName,
                       std::int64_t currentLength, std::int64_t totalLength)>
        progress;
    // group, true when every file of the group is now ready
    std::function<void(const std::string& group, bool result)> complete;
};

// What the version record says about the version list on the server.
struct VersionListInfo {
    int length = 0;
    std::uint32_t hashCode = 0;  // CRC-32 of the list, see FileHash
    int zipLength = 0;
    std::uint32_t zipHashCode = 0;
};

struct UpdateVersionListCallbacks {
    // where the list was saved, the address it came from
    std::function<void(const std::string& downloadPath, const std::string& downloadUri)> success;
    std::function<void(const std::string& downloadUri, const std::string& errorMessage)> failure;
};

class ResourceUpdater {
public:
    virtual ~ResourceUpdater() = default;

    // Starts (or joins) the update of a group named in the version list.
    virtual void UpdateResourceGroup(const std::string& groupName,
                                     UpdateResourceGroupCallbacks callbacks) = 0;
    // Downloads the version list from the update prefix, checks it against `info`, saves it
    // into the cache as ResourceComponent::SaveVersionList does, puts it in use and reports.
    virtual void UpdateVersionList(const VersionListInfo& info,
                                   UpdateVersionListCallbacks callbacks) = 0;
    // Whether a group's update is queued or running.
    virtual bool IsUpdating(const std::string& groupName) const = 0;
    // Called from ResourceComponent::Update on the main thread.
    virtual void Update(const engine::FrameTime& frame) = 0;
    // Drops every pending update without calling its callbacks.
    virtual void Shutdown() = 0;
};

}  // namespace framework
