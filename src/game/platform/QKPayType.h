#pragma once
// The kind of a store product: consumable in-app item, subscription, or bought once.

#include <cstdint>

namespace game {

enum class QKPayType : std::int32_t { None = 0, InApp = 1, Sku = 2, NotConsumable = 3 };

}  // namespace game
