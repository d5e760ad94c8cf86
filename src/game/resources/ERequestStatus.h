#pragma once
// Where a game-server command stands: RS_MYDATA until it is answered; a command at RS_NONE
// is never timed out.

#include <cstdint>

namespace game {

enum class ERequestStatus : std::int32_t { RS_NONE = 0, RS_MYDATA = 1, RS_URL = 2, RS_END = 3 };

}  // namespace game
