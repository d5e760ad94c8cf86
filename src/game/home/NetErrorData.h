#pragma once
// What the network error form offers besides closing: with `retry` set its main button
// reads "Try again" and runs it, leaving what waited on the network open behind it.

#include <functional>

namespace game {

struct NetErrorData {
    std::function<void()> retry;
};

}  // namespace game
