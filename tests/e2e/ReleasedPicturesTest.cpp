#include <gtest/gtest.h>

#include "BoardTestBase.h"

#include <memory>
#include <string>

#include "engine/App.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "framework/ResourceComponent.h"
#include "game/app/GameEntry.h"
#include "game/app/Procedures.h"
#include "game/data/AssetUtility.h"
#include "game/gameplay/DifferentBtn.h"
#include "game/gameplay/GameForm.h"
#include "game/gameplay/GameService.h"
#include "game/ui/UIUtils.h"

namespace game {
namespace {

// Pictures and atlas pages are megabytes each: what a stage or a screen showed must be let
// go once nothing shows it, or a session grows with every stage played.
class ReleasedPicturesTest : public testing::BoardTestBase {
protected:
    void SetUp() override { BootToEmptyBoard("pictavo-release-"); }
    void TearDown() override { ShutDownGame(); }

    static std::weak_ptr<engine::Sprite> Shown(engine::Node& node) {
        return node.GetComponent<engine::Image>()->GetSprite();
    }
    // Steps past the cache's periodic release.
    void StepPastRelease() { App().StepSeconds(ProcedureMain::ReleaseAtlasInterval + 0.5f); }
};

TEST_F(ReleasedPicturesTest, AStageLeftKeepsNothingOfItsPicture) {
    GameForm& nine = Start(9);
    ASSERT_EQ(nine.PatchCount(), 6);
    const std::weak_ptr<engine::Sprite> picture9 = Shown(*nine.Pic(1));
    const std::weak_ptr<engine::Sprite> sixthPatch = Shown(nine.Different(1, 5)->GetNode());
    ASSERT_FALSE(sixthPatch.expired());

    // The next stage has five differences and plays on the same board: its empty sixth
    // slot keeps nothing of stage 9.
    GameService::Instance().InitStageGame(2, true);
    for (int i = 0; i < kLoadFrames && Shown(*Board()->Pic(1)).lock() == picture9.lock(); ++i)
        App().Step();
    App().StepFrames(2);
    ASSERT_EQ(GameService::Instance().CurStageId, 2);
    ASSERT_EQ(Board()->PatchCount(), 5);
    EXPECT_TRUE(sixthPatch.expired());
    EXPECT_TRUE(picture9.expired());

    // A board that closes waits in the form pool; it keeps no picture, and the stage's
    // atlas goes back to the resource manager.
    const std::weak_ptr<engine::Sprite> picture2 = Shown(*Board()->Pic(1));
    const std::string atlas2 = GameService::GetAtlasPath(GameService::GetStageAtlasName(2));
    ASSERT_EQ(GameEntry::Resource().AssetReferenceCount(atlas2), 1);
    GameService::Instance().BackToHome();
    App().StepFrames(2);
    EXPECT_FALSE(IsOpen(UIFormId::GameForm));
    EXPECT_TRUE(picture2.expired());
    EXPECT_EQ(GameEntry::Resource().AssetReferenceCount(atlas2), 0);

    // Played again, the stage loads its picture anew.
    GameForm& again = Start(2);
    EXPECT_EQ(again.PatchCount(), 5);
    EXPECT_NE(Shown(*again.Pic(1)).lock(), nullptr);
}

TEST_F(ReleasedPicturesTest, AnAtlasNothingShowsLeavesTheCacheAndLoadsAgainWhenAskedFor) {
    const std::string path = AssetUtility::GetAtlasAsset("Rate", "Modules");
    engine::Node& holder = *App().Root().CreateChild("holder");
    auto* image = holder.AddComponent<engine::Image>();
    UIUtils::ReplaceImageAtlasInModules(image, "Rate/ui_Rate_star_1");
    for (int i = 0; i < kLoadFrames && !UIUtils::HasAtlas("Rate"); ++i) App().Step();
    ASSERT_NE(image->GetSprite(), nullptr);
    EXPECT_EQ(GameEntry::Resource().AssetReferenceCount(path), 1);

    // Shown, it stays however often the release runs.
    StepPastRelease();
    StepPastRelease();
    EXPECT_TRUE(UIUtils::HasAtlas("Rate"));

    const std::weak_ptr<engine::Sprite> star = image->GetSprite();
    holder.Destroy();
    App().StepFrames(2);
    StepPastRelease();
    EXPECT_FALSE(UIUtils::HasAtlas("Rate"));
    EXPECT_EQ(GameEntry::Resource().AssetReferenceCount(path), 0);
    EXPECT_TRUE(star.expired());

    // Asked for again, it is loaded again and the image gets its sprite.
    engine::Node& next = *App().Root().CreateChild("next");
    auto* again = next.AddComponent<engine::Image>();
    const int loads = UIUtils::LoadsStarted();
    UIUtils::ReplaceImageAtlasInModules(again, "Rate/ui_Rate_star_2");
    for (int i = 0; i < kLoadFrames && again->GetSprite() == nullptr; ++i) App().Step();
    EXPECT_EQ(UIUtils::LoadsStarted(), loads + 1);
    ASSERT_NE(again->GetSprite(), nullptr);
    EXPECT_EQ(again->GetSprite()->Name(), "ui_Rate_star_2");
}

}  // namespace
}  // namespace game
