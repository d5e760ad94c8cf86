/*
 * Sends notifications through the shared event system and keeps each channel and key pair from
 * being subscribed twice.
 */
#include "game/app/QKNotification.h"

#include "game/app/GameEntryBase.h"
#include "game/app/QKEventArgs.h"

namespace game {

void QKNotification::Push(const void* sender, int eventId, const std::string& key, std::any userData) {
    GameEntryBase::Event().Fire(sender, QKEventArgs::Create(eventId, key, std::move(userData)));
}

void QKNotification::SubscribeNotification(int eventId, framework::EventHandlerKey key, Handler handler) {
    auto& events = GameEntryBase::Event();
    // A repeated call keeps the first handler and discards the new one.
    if (events.Check(eventId, key)) return;
    events.Subscribe(eventId, key, std::move(handler));
}

void QKNotification::UnsubscribeNotification(int eventId, framework::EventHandlerKey key) {
    // Without the core there is no event system to ask, so a late call does nothing.
    if (!GameEntryBase::HasCore()) return;
    auto& events = GameEntryBase::Event();
    if (events.Check(eventId, key)) events.Unsubscribe(eventId, key);
}

}  // namespace game
