/*
 * Passes requests for a resource group to the update service, either directly or through a link
 * that lets gameplay code ask without naming that service.
 */
#include "game/resources/NetworkExtension.h"

#include "game/app/QKDebug.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/resources/UpdateResourceService.h"

namespace game {

void NetworkExtension::TryUpdateResources(UpdateResourceService& service,
                                          const std::string& resourceGroupName,
                                          ResDownloadCallBack callBack, int priority,
                                          ResDownloadCallBack callBack2) {
    QKDebug::Log("resourceGroupName " + resourceGroupName);
    if (resourceGroupName.empty()) return;
    service.UpdateResources(resourceGroupName, std::move(callBack), priority, std::move(callBack2));
}

void NetworkExtension::InstallLinks() {
    GameServiceLinks::Current().TryUpdateResources =
        [](const std::string& name, GameServiceLinks::DownloadCallback callBack, int priority) {
            // The service instance is looked up when the link is called, not when it is installed.
            // Callers through the link give one callback; the second stays empty.
            TryUpdateResources(UpdateResourceService::Instance(), name,
                               ResDownloadCallBack{std::move(callBack)}, priority);
        };
}

}  // namespace game
