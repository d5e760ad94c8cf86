#pragma once
// The player's state in one unlocked theme album: favourite flag, progress, how far the
// pictures are unlocked and the best crowns per picture. Persisted inside PlayerData; a
// theme without an entry is locked.

#include <vector>

namespace game {

struct ThemeAtlasUserData {
    int ThemeId = 0;
    bool IsLike = false;
    // Sum of the pictures' crowns over (picture count × 3).
    float Progess = 0.0f;
    // Picture index n is playable when n <= PlayedLvNum.
    int PlayedLvNum = 0;
    // 1 unlocked, 2 completed.
    int LockStatus = 0;
    // Best crowns (0 … 3) per picture index; grows by appending, elements only rise.
    std::vector<int> LvCrownNum;

    bool operator==(const ThemeAtlasUserData&) const = default;
};

}  // namespace game
