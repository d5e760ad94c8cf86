/*
 * Fills pooled notification records and empties them again for reuse.
 */
#include "game/app/QKEventArgs.h"

#include "framework/ReferencePool.h"

namespace game {

void QKEventArgs::Clear() {
    m_eventId = 0;
    UserData.reset();
    EventType.clear();
}

QKEventArgs* QKEventArgs::Create(int eventId, const std::string& eventType, std::any userData) {
    auto* e = framework::ReferencePool::Acquire<QKEventArgs>();
    // A pooled record may have served before, so all three fields are overwritten, even by an
    // empty payload.
    e->RestStatus(eventId, eventType, std::move(userData));
    return e;
}

void QKEventArgs::RestStatus(int eventId, const std::string& eventType, std::any userData) {
    m_eventId = eventId;
    EventType = eventType;
    UserData = std::move(userData);
}

}  // namespace game
