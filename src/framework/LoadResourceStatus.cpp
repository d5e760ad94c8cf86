/*
 * Turns a load status into its enumerator's name, as a string literal that callers need not free.
 */
#include "framework/LoadResourceStatus.h"

namespace framework {

const char* ToString(LoadResourceStatus status) {
    switch (status) {
        case LoadResourceStatus::Success:
            return "Success";
        case LoadResourceStatus::NotExist:
            return "NotExist";
        case LoadResourceStatus::NotReady:
            return "NotReady";
        case LoadResourceStatus::TypeError:
            return "TypeError";
        case LoadResourceStatus::AssetError:
            return "AssetError";
        case LoadResourceStatus::Cancelled:
            return "Cancelled";
    }
    // Reached only by numbers outside the enum, such as 6 cast to LoadResourceStatus.
    return "Unknown";
}

}  // namespace framework
