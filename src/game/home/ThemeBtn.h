#pragma once
// One picture of an open album: its cover once it is unlocked (a placeholder while the
// cover is not on the device), the crowns it earned, the lock on the pictures after the
// next one to play with the lock tip on the first of them, and its number. A tap starts
// the picture, asks before a replay, or says that the earlier pictures come first.

#include <string>

#include "engine/Component.h"

namespace engine {
class Button;
class Image;
class Node;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class ThemeBtn : public engine::Component {
public:
    // Shows picture `index` (0-based) of theme `theme`.
    void InitView(int theme, int index);
    // Hides the cell (no picture at its place).
    void Clear();
    void OnStageClick();

    int ThemeId() const { return mThemeid; }
    int StageId() const { return mStageId; }
    bool Locked() const { return locked; }
    engine::Image* CrownImg() const { return mCrownImg; }
    engine::Image* Picture() const { return StageImg; }
    engine::Node* LockIconNode() const { return LockIcon; }
    engine::Node* DftMaskNode() const { return DftMask; }
    engine::Node* LockBgNode() const { return LockBg; }
    engine::Text* NameText() const { return StageName; }
    engine::Button* Button() const { return Btn; }
    const std::string& AssetGroup() const { return assetGroup; }

private:
    bool Bind();
    void ShowCover();
    void ShowPlaceholder();

    int mThemeid = -1;
    int mStageId = -1;
    engine::Image* mCrownImg = nullptr;
    engine::Button* Btn = nullptr;
    engine::Image* StageImg = nullptr;
    engine::Node* LockIcon = nullptr;
    engine::Node* DftMask = nullptr;
    engine::Text* StageName = nullptr;
    engine::Text* LockTips = nullptr;
    std::string assetGroup;
    std::string assetPath;
    engine::Node* LockBg = nullptr;
    engine::RectTransform* MyRect = nullptr;
    bool locked = false;
    bool m_Bound = false;
    bool m_BindOk = false;
};

}  // namespace game
