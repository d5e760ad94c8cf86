#pragma once
// What the home screen leaves behind when a game takes over, so that it reopens as the
// player left it: the page, the stage tab, each tab's scroll position and the stage id
// lists of the four tabs.

#include <vector>

#include "game/gameplay/HomeNode.h"

namespace game {

class HomeNavigationState {
public:
    // The sentinel of a tab that has not been scrolled yet.
    static constexpr float NoSavedPosition = -10000.0f;

    HomeNode CurHomeNode() const { return curHomeNode; }
    void SetCurHomeNode(HomeNode node) { curHomeNode = node; }
    // The stage tab whose list GetStageIdList answers: 0 all, 1 unsolved, 2 won, 3 liked.
    int LeveIdx() const { return m_LeveIdx; }
    void SetLeveIdx(int idx) { m_LeveIdx = idx; }

    // Rebuilds the four lists for stages 1 … stageNum from the player record.
    void RebuildStageLists(int stageNum);
    const std::vector<int>& GetStageIdList() const;
    int FirstUnsolvedStageID() const {
        return UnsolvedStageIdList.empty() ? 0 : UnsolvedStageIdList.front();
    }
    bool HaveUnsolvedStage() const { return !UnsolvedStageIdList.empty(); }

    HomeNode curHomeNode = HomeNode::Main;
    int CurHomePageTag = 0;
    float CurAllPagePosY = NoSavedPosition;
    float CurUnsolvedPagePosY = NoSavedPosition;
    float CurWonPagePosY = NoSavedPosition;
    float CurLikePagePosY = NoSavedPosition;
    // The album list's content position, kept while the player visits an album.
    float CurThemePagePosY = NoSavedPosition;
    std::vector<int> AllStageIdList;
    std::vector<int> UnsolvedStageIdList;
    std::vector<int> WonStageIdList;
    std::vector<int> LikeStageIdList;

private:
    int m_LeveIdx = 0;
};

}  // namespace game
