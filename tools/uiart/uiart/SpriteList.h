#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "uiart/SpriteSpec.h"

namespace uiart {

// The UI art list (tools/uiart/sprites.txt): every sprite of every UI atlas, one a line.
// The drawing tool renders from it and the checks hold the built atlases against it, so a
// name the game's code uses is listed exactly once.
//
//   # atlas  sprite                    painter  size     border       options
//   Common   ui_Common_btn_1           button   200x160  58,68,58,56  tone=green
//   Common   ui_Common_trophy_{1..12}  trophy   220x250  -            month={}
//
// A `{a..b}` range in the sprite name makes one line per number; `{}` in an option takes
// that number. A `#` at the start of a word starts a comment; border is "-" for a sprite that does
// not slice.
class SpriteList {
public:
    // Parses the text of a list; on failure returns false and names the line and the reason.
    static bool Parse(std::string_view text, std::vector<SpriteSpec>& out, std::string& error);
    static bool Load(const std::filesystem::path& path, std::vector<SpriteSpec>& out,
                     std::string& error);
    // The atlas names in the order they first appear.
    static std::vector<std::string> Atlases(const std::vector<SpriteSpec>& specs);
    // The list shipped beside the tool's sources.
    static std::filesystem::path DefaultPath();
};

}  // namespace uiart
