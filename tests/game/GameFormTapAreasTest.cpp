/*
 * Checks the geometry of touch areas in the game form. The first part builds small node trees by
 * hand, runs InitView with a patch sprite, and reads back the position, size and visibility that
 * the difference and miss buttons set. The second part cuts openings out of a rectangle with
 * GuideMask::Subtract and checks the remaining pieces by area and overlap. No window or texture is
 * needed, because the sprites carry only rectangles.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/AtlasIndex.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "game/gameplay/DifferentBtn.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/GuideMask.h"
#include "game/gameplay/MissBtn.h"

namespace game {
namespace {

// The null texture is enough because these tests read sizes and positions and draw nothing.
std::shared_ptr<engine::Sprite> Patch(engine::Rect picture) {
    engine::AtlasIndex::Entry entry;
    entry.name = "patch";
    entry.rect = {0, 0, picture.w, picture.h};
    entry.pictureRect = picture;
    return std::make_shared<engine::Sprite>(entry, nullptr);
}

struct AreaCase {
    engine::Rect patch;
    engine::Vec2 clickable;  // size of the tap area
    bool missActive;
    engine::Vec2 missSize;
};

// A difference's tap area is raised to the minimum size; the miss margin appears only
// around a patch below it, reaching 1.2 times the minimum on the short axes.
TEST(GameFormTapAreasTest, TapAndMissAreasFollowThePatchAndTheMinimumSize) {
    // This minimum is static, so the value stays set for whatever runs after this test in the same
    // process.
    GameService::DifferentBtnMinSize = 132;
    // For the 143 by 123 patch, the width already exceeds 132 and stays, while the height is
    // raised to 132 for taps and to 132 * 1.2 = 158.4 for misses. A patch of exactly 132 by 132
    // counts as large enough and gets no miss margin.
    const std::vector<AreaCase> cases = {
        {{25, 249, 123, 123}, {132, 132}, true, {158.4f, 158.4f}},
        {{300, 100, 143, 123}, {143, 132}, true, {143, 158.4f}},
        {{500, 300, 200, 150}, {200, 150}, false, {}},
        {{0, 0, 132, 132}, {132, 132}, false, {}},
    };
    for (const auto& c : cases) {
        engine::Node pic("Pic");
        engine::Node* diffNode = pic.CreateChild("Diff");
        diffNode->AddComponent<engine::Image>();
        diffNode->CreateChild("Clickable")->AddComponent<engine::Image>();
        auto* diff = diffNode->AddComponent<DifferentBtn>();
        engine::Node* missNode = pic.CreateChild("Miss");
        missNode->AddComponent<engine::Image>();
        auto* miss = missNode->AddComponent<MissBtn>();

        const auto sprite = Patch(c.patch);
        diff->InitView(sprite, 3, false);
        miss->InitView(sprite, 3, true);
        EXPECT_EQ(diff->Id(), 3);
        EXPECT_FALSE(diff->IsClick());
        EXPECT_EQ(diffNode->Transform().AnchoredPosition(), c.patch.Min());
        EXPECT_EQ(diffNode->Transform().SizeDelta(), c.patch.Size());
        EXPECT_EQ(diff->Clickable()->GetNode().Transform().SizeDelta(), c.clickable);
        // The base picture keeps its own pixels: the patch is drawn on the changed one only.
        EXPECT_EQ(diffNode->GetComponent<engine::Image>()->Alpha(), 0.0f);
        // The picture itself takes no touches, which leaves them to the separate Clickable area
        // that may be larger than the patch.
        EXPECT_FALSE(diffNode->GetComponent<engine::Image>()->RaycastTarget());
        ASSERT_EQ(missNode->ActiveSelf(), c.missActive);
        if (!c.missActive) continue;
        // The miss area is placed by its centre so that its margin is equal on both sides; the
        // first patch gives (86.5, 310.5).
        EXPECT_EQ(missNode->Transform().AnchoredPosition(), c.patch.Center());
        EXPECT_NEAR(missNode->Transform().SizeDelta().x, c.missSize.x, 1e-3f);
        EXPECT_NEAR(missNode->Transform().SizeDelta().y, c.missSize.y, 1e-3f);
    }
}

TEST(GameFormTapAreasTest, TheDebugViewTogglesTheTapAreaTint) {
    engine::Node node("Diff");
    node.AddComponent<engine::Image>();
    node.CreateChild("Clickable")->AddComponent<engine::Image>();
    auto* diff = node.AddComponent<DifferentBtn>();
    // Passing true as the last argument keeps the patch visible, where the test above passes false
    // and expects an alpha of 0.
    diff->InitView(Patch({10, 10, 123, 123}), 0, true);
    EXPECT_EQ(node.GetComponent<engine::Image>()->Alpha(), 1.0f);
    diff->ShowGMRang();
    EXPECT_TRUE(diff->IsShowGMRang());
    EXPECT_GT(diff->Clickable()->Alpha(), 0.4f);
    diff->ShowGMRang();
    EXPECT_LT(diff->Clickable()->Alpha(), 0.01f);
}

// Overlapping rectangles are counted twice, so the sum equals the covered area only when the
// pieces are disjoint.
double Area(const std::vector<engine::Rect>& rects) {
    double sum = 0;
    for (const auto& r : rects) sum += static_cast<double>(r.w) * r.h;
    return sum;
}

// The veil covers everything but its openings, with no piece overlapping another, also
// for openings that overlap each other or reach past the edge.
TEST(GameFormTapAreasTest, TheGuideVeilLeavesExactlyItsOpenings) {
    const engine::Rect area{0, 0, 1000, 2000};
    struct VeilCase {
        std::vector<engine::Rect> holes;
        double open;
    };
    // Two openings that share a 100 by 100 corner open 70000 units, not 80000. The one starting at
    // x = -50 and y = 1900 counts only for the 150 by 100 part inside the area.
    const std::vector<VeilCase> cases = {
        {{}, 0},
        {{{100, 100, 200, 200}}, 200 * 200},
        {{{100, 100, 200, 200}, {600, 1200, 250, 250}}, 200 * 200 + 250 * 250},
        {{{100, 100, 200, 200}, {200, 200, 200, 200}}, 2 * 200 * 200 - 100 * 100},
        {{{-50, 1900, 200, 200}}, 150 * 100},
    };
    // Reused across the cases, so Subtract has to replace the old contents; leftover pieces would
    // spoil the area sum.
    std::vector<engine::Rect> pieces;
    for (const auto& c : cases) {
        GuideMask::Subtract(area, c.holes, pieces);
        EXPECT_DOUBLE_EQ(Area(pieces), 1000.0 * 2000.0 - c.open);
        // A matching area alone could hide a gap balanced by an overlap, so each piece is also
        // compared with every opening and every later piece.
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            for (const auto& hole : c.holes) EXPECT_FALSE(pieces[i].Overlaps(hole));
            for (std::size_t j = i + 1; j < pieces.size(); ++j)
                EXPECT_FALSE(pieces[i].Overlaps(pieces[j]));
        }
    }
}

}  // namespace
}  // namespace game
