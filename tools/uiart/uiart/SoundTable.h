#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace uiart {

// The sound rows the game plays by number, read from the SoundInfo table source: which
// asset each sound number names and whether it is music.
class SoundTable {
public:
    struct Row {
        int id = 0;
        std::string assetName;
        int type = 0;  // 1 music, 2 effect
    };

    // Parses the table's text form; on failure returns false naming the line and the reason.
    static bool Parse(std::string_view text, std::vector<Row>& rows, std::string& error);
    static bool Load(const std::filesystem::path& path, std::vector<Row>& rows, std::string& error);
};

}  // namespace uiart
