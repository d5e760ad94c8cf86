#pragma once
// One theme album as the theme page and the album form show it: the table row's look and
// picture count combined with the player's lock state, favourite flag and progress.

#include <string>
#include <vector>

#include "engine/Math.h"

namespace game {

struct ThemeAtlasData {
    int ID = 0;
    std::vector<int> Styles;
    int ImgNum = 0;
    engine::Color BGColor;
    // Localization key of the album's name.
    std::string AtlasName;
    // 0 no corner tag, 1 and 2 the two kinds of tag.
    int TagStatus = 0;
    // 0 locked, 1 unlocked, 2 completed.
    int LockStatus = 0;
    bool Favorite = false;
    float GameProgess = 0.0f;
    bool IsFree = false;
    int Sort = 0;
};

}  // namespace game
