#pragma once
// Where an asset path can be found, answered by ResourceComponent::HasAsset. Everything
// above NotReady can be loaded now; NotReady must be downloaded first.

#include <cstdint>

namespace framework {

enum class HasAssetResult : std::uint8_t {
    NotExist = 0,            // not shipped, not in the cache, not listed in the version list
    NotReady = 1,            // listed in the version list, but not (or not fully) downloaded
    AssetOnDisk = 2,         // a loadable asset in the shipped, read-only resource tree
    AssetOnFileSystem = 3,   // a loadable asset in the read-write cache folder
    BinaryOnDisk = 4,        // a raw binary (".bytes", ".ttf") in the shipped tree
    BinaryOnFileSystem = 5,  // a raw binary in the cache folder
};

const char* ToString(HasAssetResult result);

// True for every result that can be loaded without a download.
inline bool IsLoadable(HasAssetResult result) {
    return result > HasAssetResult::NotReady;
}

}  // namespace framework
