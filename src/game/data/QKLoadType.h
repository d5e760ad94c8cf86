#pragma once
// The file form of data tables, configs and dictionaries.

namespace game {

enum class QKLoadType : int { Text = 0, Bytes = 1, OnlyTextInEditor = 2, Json = 3 };

}  // namespace game
