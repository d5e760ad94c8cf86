#pragma once
// The result of an album picture as its result form shows it.

#include <string>

namespace game {

struct ThemeFinData {
    // Index of the picture within its album, 0-based.
    int LvIdx = 0;
    // Crowns earned: the hearts left, 0 to 3.
    int CrNum = 0;
    // "Atlas/sprite" of the picture's base image.
    std::string LvImgPath;
};

}  // namespace game
