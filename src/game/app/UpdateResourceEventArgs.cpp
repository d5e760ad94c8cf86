/*
 * Builds the loading events and puts them on the event system. Post is the complete path: it
 * checks for the core, has Create fill a pooled record and fires it, while ToString turns an event
 * kind into readable text.
 */
#include "game/app/UpdateResourceEventArgs.h"

#include "framework/EventSystem.h"
#include "framework/ReferencePool.h"
#include "game/app/GameEntry.h"

namespace game {

std::string ToString(UpdateResourceEventType type) {
    // There is no default case, so compilers that check enum switches can report a newly added
    // kind left out here. A value outside the enum falls through to its number: 42 becomes "42".
    switch (type) {
        case UpdateResourceEventType::UpdateBuildInfo:
            return "UpdateBuildInfo";
        case UpdateResourceEventType::UpdateResourceFile:
            return "UpdateResourceFile";
        case UpdateResourceEventType::CheckResourceFile:
            return "CheckResourceFile";
        case UpdateResourceEventType::UpdateResource:
            return "UpdateResource";
        case UpdateResourceEventType::LoadResource:
            return "LoadResource";
        case UpdateResourceEventType::CloseForm:
            return "CloseForm";
        case UpdateResourceEventType::ShowVideo:
            return "ShowVideo";
        case UpdateResourceEventType::BackLogin:
            return "BackLogin";
        case UpdateResourceEventType::LoadResourceFinish:
            return "LoadResourceFinish";
        case UpdateResourceEventType::CloseLoading:
            return "CloseLoading";
    }
    return std::to_string(static_cast<int>(type));
}

UpdateResourceEventArgs* UpdateResourceEventArgs::Create(UpdateResourceEventType eventType,
                                                         std::any userData) {
    auto* e = framework::ReferencePool::Acquire<UpdateResourceEventArgs>();
    // Clear() leaves EventType alone, so a reused record still holds its former kind until this
    // line replaces it.
    e->EventType = eventType;
    e->UserData = std::move(userData);
    return e;
}

void UpdateResourceEventArgs::Post(const void* sender, UpdateResourceEventType eventType,
                                   std::any userData) {
    // Checked before Create, so no record is taken from the pool when there is no event system to
    // pass it to.
    if (!GameEntry::HasCore()) return;
    GameEntry::Event().Fire(sender, Create(eventType, std::move(userData)));
}

}  // namespace game
