#pragma once
// The page of the home screen a stage was started from; the home screen returns there.

#include <cstdint>

namespace game {

enum class HomeNode : std::int32_t {
    Main = 0,
    Daily = 1,
    Theme = 2,
};

}  // namespace game
