#pragma once
// The entry point game code uses to ask for a resource group update.

#include <string>

#include "game/resources/ResDownloadData.h"

namespace game {

class UpdateResourceService;

class NetworkExtension {
public:
    // Logs the request and queues it; an empty group name asks for nothing.
    static void TryUpdateResources(UpdateResourceService& service,
                                   const std::string& resourceGroupName,
                                   ResDownloadCallBack callBack, int priority,
                                   ResDownloadCallBack callBack2 = {});
    // Fills the TryUpdateResources link of the services with the resource update queue.
    static void InstallLinks();
};

}  // namespace game
