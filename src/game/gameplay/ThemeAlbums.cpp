/*
 * Joins the theme table with the player's saved albums and keeps the records twice: AllThemeList
 * holds every album in display order, CurThemeList the copies on show. InitDataTable fills both,
 * and ResetCurThemeList derives the second from the first again. Since the entries are copies, a
 * change reaches the shown list only by a rebuild, except for the favourite flag, which
 * SetLikeTheme writes to both. Pointers from the getters lead into these vectors, so don't keep
 * them across a sort or rebuild.
 */
#include "game/gameplay/ThemeAlbums.h"

#include <algorithm>
#include <string_view>

#include "framework/DataTableComponent.h"
#include "framework/FrameworkCore.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/app/QKDebug.h"
#include "game/app/QKNotification.h"
#include "game/app/QKString.h"
#include "game/player/PlayerService.h"

namespace game {
namespace {

framework::DataTableComponent* DataTables() {
    if (!GameEntry::HasCore()) return nullptr;
    return GameEntry::Core().GetComponent<framework::DataTableComponent>();
}

}  // namespace

void ThemeAlbums::InitDataTable() {
    ThemeInfos.clear();
    framework::DataTableComponent* tables = DataTables();
    if (auto* themes = tables ? tables->GetDataTable<QKThemeInfo>() : nullptr) {
        for (const QKThemeInfo* row : themes->GetAllDataRows()) ThemeInfos.push_back(*row);
    } else {
        // Not fatal: the code below runs on with an empty table and leaves both lists empty.
        QKDebug::Error("The theme table is not loaded; no theme albums");
    }
    AllThemeList.clear();
    for (std::size_t i = 0; i < ThemeInfos.size(); ++i) {
        // Names and lookups take the id as the theme's number.
        if (ThemeInfos[i].m_Id != static_cast<int>(i)) {
            // The row is reported but kept. Ids have to match because ThemeInfoToData takes a row
            // index, while SetThemeProgess checks an album id against the number of rows.
            QKDebug::Error("Theme row " + std::to_string(i) + " has the id " +
                           std::to_string(ThemeInfos[i].m_Id) + "; theme ids must run 0, 1, 2 …");
        }
        AllThemeList.push_back(ThemeInfoToData(static_cast<int>(i)));
    }
    SortAllThemeList();
    // The filter and tab are not applied here; every album is shown until ResetCurThemeList runs.
    CurThemeList = AllThemeList;
    CurThemeCount = static_cast<int>(ThemeInfos.size());
}

ThemeAtlasData ThemeAlbums::ThemeInfoToData(int i) {
    ThemeAtlasData data;
    if (i < 0 || i >= static_cast<int>(ThemeInfos.size())) return data;
    const QKThemeInfo& row = ThemeInfos[static_cast<std::size_t>(i)];
    data.ID = row.m_Id;
    std::string_view styles = row.Styles;
    // Splits the comma-separated styles: "0,3,9" gives 0 and 3 and a warning for 9, while a blank
    // item is skipped silently.
    while (!styles.empty()) {
        const auto comma = styles.find(',');
        const std::string_view item = styles.substr(0, comma);
        if (const auto style = QKString::ParseNumber<int>(item); style && *style >= 0 && *style <= 5) {
            data.Styles.push_back(*style);
        } else if (!QKString::Trim(item).empty()) {
            QKDebug::LogWarning("Theme " + std::to_string(row.m_Id) + " has a bad style '" +
                                std::string(item) + "'");
        }
        // The last item has no comma after it. Without this break, npos + 1 would wrap to 0,
        // nothing would be removed and the loop would never end.
        if (comma == std::string_view::npos) break;
        styles.remove_prefix(comma + 1);
    }
    data.ImgNum = row.ImgsNum;
    // The table holds the colour without the leading '#', which is added for parsing. A bad value
    // falls back to white.
    if (!engine::Color::FromHex(("#" + row.BGColor).c_str(), data.BGColor)) {
        QKDebug::LogWarning("Theme " + std::to_string(row.m_Id) + " has a bad colour '" +
                            row.BGColor + "'");
        data.BGColor = engine::Color::White();
    }
    data.AtlasName = row.Name;
    data.TagStatus = row.Tag;
    data.IsFree = row.UnlockType == 0;
    data.Sort = row.Sort;
    PlayerService& player = PlayerService::Instance();
    ThemeAtlasUserData* entry = nullptr;
    // A saved entry wins over the table's unlock type, so an album the player already has keeps
    // its state if the row changes.
    if (player.TryGetUnlockedTheme(data.ID, entry)) {
        data.LockStatus = entry->LockStatus;
        data.GameProgess = entry->Progess;
        data.Favorite = entry->IsLike;
        return data;
    }
    // A free album without an entry is unlocked and recorded with the player, so merely building
    // the list can change the player's data.
    if (row.UnlockType == 0) {
        data.LockStatus = 1;
        player.SetUnlockTheme(data.ID);
    }
    return data;
}

void ThemeAlbums::SortAllThemeList() {
    std::stable_sort(AllThemeList.begin(), AllThemeList.end(),
                     [](const ThemeAtlasData& a, const ThemeAtlasData& b) {
                         // Higher lock status comes first, so an unlocked album with Sort 5 stands
                         // before a locked one with Sort 1. The stable sort leaves equal albums in
                         // their previous order.
                         if (a.LockStatus != b.LockStatus) return a.LockStatus > b.LockStatus;
                         return a.Sort < b.Sort;
                     });
}

void ThemeAlbums::SetStyleFilter(const std::vector<ThemeStyle>& list) {
    // Only stored; the shown list changes at the next ResetCurThemeList.
    CurFilterStyles = list;
}

void ThemeAlbums::ResetCurThemeList() {
    CurThemeList.clear();
    for (const ThemeAtlasData& theme : AllThemeList) {
        const bool styled =
            std::all_of(CurFilterStyles.begin(), CurFilterStyles.end(), [&theme](ThemeStyle style) {
                return std::find(theme.Styles.begin(), theme.Styles.end(),
                                 static_cast<int>(style)) != theme.Styles.end();
            });
        if (!styled) continue;
        if (CurThemePageTag == ThemeTag::Locked && theme.LockStatus != 0) continue;
        if (CurThemePageTag == ThemeTag::Favorite && !theme.Favorite) continue;
        CurThemeList.push_back(theme);
    }
    CurThemeCount = static_cast<int>(CurThemeList.size());
}

const ThemeAtlasData* ThemeAlbums::GetCurListThemeData(int i) const {
    if (i < 0 || i >= CurThemeCount || i >= static_cast<int>(CurThemeList.size())) return nullptr;
    return &CurThemeList[static_cast<std::size_t>(i)];
}

ThemeAtlasData* ThemeAlbums::GetThemeData(int id) {
    for (auto& theme : AllThemeList) {
        if (theme.ID == id) return &theme;
    }
    return nullptr;
}

void ThemeAlbums::SetThemeProgess(int tid, int id, int crown) {
    if (tid < 0 || tid >= static_cast<int>(ThemeInfos.size())) return;
    const float progress = PlayerService::Instance().SetThemeProgess(tid, id, crown);
    ThemeAtlasData* theme = GetThemeData(tid);
    if (theme == nullptr) return;
    theme->GameProgess = progress;
    if (progress >= 1.0f) {
        theme->LockStatus = 2;
        // Sorting has to come last, because it moves the records and `theme` may then point at
        // another album. CurThemeList keeps its old order and progress until it is rebuilt.
        SortAllThemeList();
    }
}

void ThemeAlbums::SetLikeTheme(int id, bool b) {
    ThemeAtlasData* theme = GetThemeData(id);
    // An unchanged flag ends here, without a save or a notification.
    if (theme == nullptr || theme->Favorite == b) return;
    theme->Favorite = b;
    for (auto& shown : CurThemeList) {
        if (shown.ID == id) shown.Favorite = b;
    }
    PlayerService::Instance().SetLikeTheme(id, b);
    // Only on the favourites tab does a like change which albums belong in the list, so only there
    // is a refresh requested.
    if (CurThemePageTag == ThemeTag::Favorite) {
        QKNotification::Push(this, Constant::Notification::EventId_Home,
                             Constant::Notification::Home_RefreshThemeList);
    }
}

}  // namespace game
