#pragma once
// Why an asset load failed; handed to LoadAssetCallbacks::failure.

#include <cstdint>

namespace framework {

enum class LoadResourceStatus : std::uint8_t {
    Success = 0,
    NotExist = 1,    // the asset path names nothing (or is not a valid asset path)
    NotReady = 2,    // the asset belongs to a resource group that is not downloaded
    TypeError = 3,   // the asset is of another type than the caller asked for
    AssetError = 4,  // the file could not be read or decoded
    Cancelled = 5,   // the component shut down before the load finished
};

const char* ToString(LoadResourceStatus status);

}  // namespace framework
