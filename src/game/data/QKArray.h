#pragma once
// A game-server answer that is a list of records ({"mValue":[...]}).

#include <cstddef>
#include <vector>

#include "game/data/QKValue.h"

namespace game {

template <typename T>
struct QKArray : QKValue {
    std::vector<T> mValue;

    int Count() const { return static_cast<int>(mValue.size()); }
    T& operator[](std::size_t index) { return mValue.at(index); }
    const T& operator[](std::size_t index) const { return mValue.at(index); }
};

}  // namespace game
