#pragma once
#include <map>
#include <string>
#include <vector>

namespace picgen {

// The table values the picture set depends on: how many stages and how many differences
// each, the minimum tap size, the daily cycle and the theme albums. Read from the table
// sources; every value that is missing or does not parse keeps the game's default, with a
// warning in `warnings`.
struct ContentConfig {
    struct Theme {
        std::string name;  // localization key, e.g. "Theme_Seaside"
        int imageCount = 0;
    };

    int stageNum = 200;
    int differentBtnMinSize = 132;
    int dailyStartYear = 2023;
    int dailyStartMonth = 9;
    int dailyNum = 30;
    std::map<std::string, int> diffTargetNum;  // StageId text -> DiffTargetNum
    std::vector<Theme> themes;
    std::vector<std::string> warnings;

    // Reads StageInfo.tsv, ParamInfo.tsv and ThemeInfo.tsv from `tableDir`.
    static ContentConfig Load(const std::string& tableDir);

    // Difference count of a numbered stage: its table row, else 5 up to stage 8, 6 up to
    // 16, then 7.
    int StageDifferences(int stageId) const;
    // Difference count of a daily picture by its atlas name: its table row, else 10.
    int DailyDifferences(const std::string& atlasName) const;
    // Difference count of a theme picture: 6 for the first three, 8 after.
    static int ThemeDifferences(int pictureIndex);
    // Smallest patch edge in picture pixels so that a patch shown at the play screen's
    // scale (1000 picture units across 1080 design units) is at least the minimum tap size.
    int MinPatchSize() const;
};

}  // namespace picgen
