/*
 * Turns login event types into names and fills pooled event objects, setting both type and payload
 * on each one handed out.
 */
#include "game/app/LoginEventArgs.h"

#include "framework/ReferencePool.h"

namespace game {

std::string ToString(LoginEventType type) {
    // The order must follow the enum's values: 14 gives "ShowHome", while 15 or a negative value
    // fails the bound check below and prints as its number.
    static constexpr const char* kNames[] = {
        "InitResourceEnd", "LoginIn",      "LoginOut",      "InitGameEnd",          "ReLogin",
        "ChooseArea",      "EntryGameEnd", "HideLoading",   "ThirdPartyLogin",      "LoginSuc",
        "LoginGetAllData", "Reconnected",  "ChangeAccount", "ChangeAccountSuccess", "ShowHome"};
    const auto index = static_cast<std::size_t>(type);
    return index < std::size(kNames) ? kNames[index] : std::to_string(static_cast<int>(type));
}

LoginEventArgs* LoginEventArgs::Create(LoginEventType eventType, std::any userData) {
    auto* e = framework::ReferencePool::Acquire<LoginEventArgs>();
    e->EventType = eventType;
    e->UserData = std::move(userData);
    return e;
}

}  // namespace game
