#pragma once
// The value type of one remote-configuration entry.

#include <cstdint>

namespace game {

enum class QKDataType : std::int32_t {
    None = 0,
    Int = 1,
    Long = 2,
    Double = 3,
    Bool = 4,
    Json = 5,
    String = 6
};

}  // namespace game
