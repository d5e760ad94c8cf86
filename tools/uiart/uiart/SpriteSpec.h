#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>

namespace uiart {

// One sprite of the UI art list: where it goes, how big it is, how it slices and which
// painter draws it with which options.
struct SpriteSpec {
    std::string atlas;
    std::string name;
    std::string painter;
    int width = 0;
    int height = 0;
    std::optional<std::array<int, 4>> border;  // left, bottom, right, top, as the index stores
    std::map<std::string, std::string> options;
    int line = 0;  // line of the list file, for messages

    std::string Option(const std::string& key, const std::string& fallback = "") const;
    double Number(const std::string& key, double fallback) const;
    // "Atlas/sprite", the form the game's code names an image by.
    std::string Reference() const { return atlas + "/" + name; }
};

}  // namespace uiart
