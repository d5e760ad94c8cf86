#pragma once
// A numbered stage in the home list: on top of the common cell it shows the crown the
// stage earned (popping in once after the first win), and marks every hundredth stage
// with a gift until it is won. A tap starts the stage, offers a replay of a won one, or
// says why a locked one cannot be played yet.

#include "game/home/StageBase.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

namespace game {

class StageBtn : public StageBase {
public:
    static constexpr const char* PathCrownAnim = "Frame/CrownAnim";
    static constexpr const char* PathCrownIcon = "Frame/CrownAnim/CrownIcon";
    static constexpr const char* PathSpecialNode = "Frame/SpecialNode";
    static constexpr const char* PathSpecialGift = "Frame/SpecialNode/SpecialGift";
    static constexpr const char* PathSpecialGet = "Frame/SpecialNode/SpecialGet";
    // Stages below this are shipped with the game and never locked.
    static constexpr int FirstDownloadedStage = 10;

    // Shows entry `idx` of the current tab's list; hidden when the list is shorter.
    void InitView(int idx);
    // Shows the thumbnail when its atlas is present, else the placeholder.
    void RefreshStageIcon();
    void OnStageClick() override;

    // Whether stage `id` cannot be played yet.
    static bool IsLocked(int id);
    // The one stage that shows the lock tip.
    static int FirstLockedStage();
    // Whether the stage's thumbnail may be shown: shipped, or its atlas downloaded.
    static bool ThumbnailAllowed(int id);

    engine::Node* CrownAnimNode() const { return CrownAnim; }
    engine::Image* CrownIconImage() const { return CrownIcon; }
    engine::Node* SpecialNodeNode() const { return SpecialNode; }
    engine::Node* SpecialGiftNode() const { return SpecialGift; }
    engine::Node* SpecialGetNode() const { return SpecialGet; }

protected:
    bool BindExtra(engine::Node& root) override;

private:
    void ShowCrown(int starNum);
    void ShowLock();
    void ShowPlaceholder();
    void PopCrown();

    engine::Node* CrownAnim = nullptr;
    engine::Image* CrownIcon = nullptr;
    engine::Node* SpecialNode = nullptr;
    engine::Node* SpecialGift = nullptr;
    engine::Node* SpecialGet = nullptr;
};

}  // namespace game
