#pragma once
// The theme albums as the theme page shows them: the rows of the theme table joined with
// the player's album entries, the display order, the style filter and tab that select the
// shown list, and the changes a player makes to an album (progress, likes).

#include <vector>

#include "game/data/QKThemeInfo.h"
#include "game/gameplay/ThemeAtlasData.h"
#include "game/gameplay/ThemeStyle.h"
#include "game/gameplay/ThemeTag.h"

namespace game {

class ThemeAlbums {
public:
    // Builds the lists from the theme table.
    void InitDataTable();
    // Album `i` of the table with the player's entry; a free album gets its entry here.
    ThemeAtlasData ThemeInfoToData(int i);
    void SetStyleFilter(const std::vector<ThemeStyle>& list);
    // Rebuilds the shown list from the filter and the tab.
    void ResetCurThemeList();
    const ThemeAtlasData* GetCurListThemeData(int i) const;
    ThemeAtlasData* GetThemeData(int id);
    // Records a picture's crowns; a completed album moves to the front.
    void SetThemeProgess(int tid, int id, int crown);
    void SetLikeTheme(int id, bool b);
    // Re-orders AllThemeList: completed, unlocked, locked; then by Sort.
    void SortAllThemeList();

    std::vector<QKThemeInfo> ThemeInfos;
    std::vector<ThemeAtlasData> AllThemeList;
    std::vector<ThemeAtlasData> CurThemeList;
    std::vector<ThemeStyle> CurFilterStyles;
    int CurThemeCount = 0;
    ThemeTag CurThemePageTag = ThemeTag::All;
};

}  // namespace game
