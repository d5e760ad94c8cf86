/*
 * Maps each lookup result to its enumerator's name as a string literal, so callers never free the
 * returned pointer.
 */
#include "framework/HasAssetResult.h"

namespace framework {

const char* ToString(HasAssetResult result) {
    switch (result) {
        case HasAssetResult::NotExist:
            return "NotExist";
        case HasAssetResult::NotReady:
            return "NotReady";
        case HasAssetResult::AssetOnDisk:
            return "AssetOnDisk";
        case HasAssetResult::AssetOnFileSystem:
            return "AssetOnFileSystem";
        case HasAssetResult::BinaryOnDisk:
            return "BinaryOnDisk";
        case HasAssetResult::BinaryOnFileSystem:
            return "BinaryOnFileSystem";
    }
    // Reached only by a value outside the enum, such as static_cast<HasAssetResult>(9).
    return "Unknown";
}

}  // namespace framework
