#pragma once
// The typed login event of the framework layer: account and session steps. The game itself
// posts none; the channel exists for a platform that signs players in.

#include <any>
#include <string>

#include "framework/GameEventArgs.h"

namespace game {

enum class LoginEventType {
    InitResourceEnd = 0,
    LoginIn = 1,
    LoginOut = 2,
    InitGameEnd = 3,
    ReLogin = 4,
    ChooseArea = 5,
    EntryGameEnd = 6,
    HideLoading = 7,
    ThirdPartyLogin = 8,
    LoginSuc = 9,
    LoginGetAllData = 10,
    Reconnected = 11,
    ChangeAccount = 12,
    ChangeAccountSuccess = 13,
    ShowHome = 14,
};

std::string ToString(LoginEventType type);

class LoginEventArgs final : public framework::GameEventArgs {
public:
    static constexpr int EventId = MakeEventId("game.LoginEventArgs");
    int Id() const override { return EventId; }
    void Clear() override { UserData.reset(); }

    static LoginEventArgs* Create(LoginEventType eventType, std::any userData = {});

    std::any UserData;
    LoginEventType EventType = LoginEventType::InitResourceEnd;
};

}  // namespace game
