#pragma once
// The login record the native side sends: the account's open id and display name.

#include <optional>
#include <string>
#include <string_view>

#include "game/data/QKModelBase.h"
#include "game/platform/CallBackStatus.h"

namespace game {

class NetLoginData : public QKModelBase {
public:
    CallBackStatus mState = CallBackStatus::None;
    std::string openid;
    std::string name;

    static std::optional<NetLoginData> FromJson(std::string_view text);
    std::string ToJson() const;

protected:
    void ParseColumns(ColumnReader&) override {}
};

}  // namespace game
