#pragma once
// What LoadAsset calls when the load ends: exactly one of the two, on the main thread,
// from ResourceComponent::Update. An empty callback is skipped.

#include <any>
#include <functional>
#include <memory>
#include <string>

#include "framework/Asset.h"
#include "framework/LoadResourceStatus.h"

namespace framework {

struct LoadAssetCallbacks {
    // assetName, asset, seconds from the request to the delivery, userData
    using Success = std::function<void(const std::string& assetName, std::shared_ptr<Asset> asset,
                                       float duration, const std::any& userData)>;
    // assetName, status, errorMessage, userData
    using Failure = std::function<void(const std::string& assetName, LoadResourceStatus status,
                                       const std::string& errorMessage, const std::any& userData)>;

    Success success;
    Failure failure;
};

}  // namespace framework
