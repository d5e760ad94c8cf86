/*
 * Sorts stage ids into the lists behind the home tabs and returns the one for the selected tab.
 * RebuildStageLists must run again after player records change, since the lists are snapshots.
 */
#include "game/gameplay/HomeNavigationState.h"

#include "game/player/PlayerService.h"

namespace game {

void HomeNavigationState::RebuildStageLists(int stageNum) {
    AllStageIdList.clear();
    UnsolvedStageIdList.clear();
    WonStageIdList.clear();
    LikeStageIdList.clear();
    const PlayerService& player = PlayerService::Instance();
    for (int i = 1; i <= stageNum; ++i) {
        AllStageIdList.push_back(i);
        const StageUserData* entry = player.GetStageUserData(i);
        // A stage without a record counts as unsolved. One with a record, zero stars and a like
        // lands in both the unsolved and liked lists.
        if (entry == nullptr) {
            UnsolvedStageIdList.push_back(i);
            continue;
        }
        if (entry->StarNum >= 1) WonStageIdList.push_back(i);
        if (entry->IsLike) LikeStageIdList.push_back(i);
        if (entry->StarNum == 0) UnsolvedStageIdList.push_back(i);
    }
}

const std::vector<int>& HomeNavigationState::GetStageIdList() const {
    // Static because the function returns a reference that must outlive the call.
    static const std::vector<int> none;
    switch (m_LeveIdx) {
        case 0:
            return AllStageIdList;
        case 1:
            return UnsolvedStageIdList;
        case 2:
            return WonStageIdList;
        case 3:
            return LikeStageIdList;
        default:
            return none;
    }
}

}  // namespace game
