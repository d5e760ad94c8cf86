#pragma once
// The record of a game notification: a channel id, a text key saying what happened and an
// optional payload. Pooled: taken with Create() and released by the event system after
// delivery. Handlers accept only records that are exactly QKEventArgs (IsExactly()).

#include <any>
#include <string>
#include <typeinfo>

#include "framework/GameEventArgs.h"

namespace game {

class QKEventArgs : public framework::GameEventArgs {
public:
    int Id() const override { return m_eventId; }
    void Clear() override;

    // A pooled record with the channel, key and payload set.
    static QKEventArgs* Create(int eventId, const std::string& eventType, std::any userData = {});
    void RestStatus(int eventId, const std::string& eventType, std::any userData = {});
    static int GetEventId(int myEventId) { return myEventId; }

    // The record delivered to a handler when it is exactly a game notification, else null.
    static const QKEventArgs* IsExactly(const framework::GameEventArgs& e) {
        return typeid(e) == typeid(QKEventArgs) ? static_cast<const QKEventArgs*>(&e) : nullptr;
    }

    int m_eventId = 0;
    std::any UserData;
    std::string EventType;
};

}  // namespace game
