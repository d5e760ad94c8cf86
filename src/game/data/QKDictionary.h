#pragma once
// One server-side dictionary entry (no fields are read in this build).

namespace game {

struct QKDictionary {};

}  // namespace game
