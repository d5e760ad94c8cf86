/*
 * Plays stages through injected taps, drags, keys and wheel turns, then compares what the board
 * shows with what GameService and the player record hold. SetUp boots the game and routes reported
 * events into a list; a test then calls Start, which gives the board that the helpers reach
 * through Board(). Helpers turn picture positions into canvas points, so a tap takes the same way
 * through the input as a player's. Pictures are numbered 1 and 2, while differences are slots
 * counted from 0. Game time passes as the tests step frames, so waits such as the wrong-tap lock
 * and the combo window are written out as StepSeconds calls.
 */
#include <gtest/gtest.h>

#include "BoardTestBase.h"

#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Screenshot.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "framework/ProcedureManager.h"
#include "game/app/GameApplication.h"
#include "game/app/QKNotification.h"
#include "game/app/Constant.h"
#include "framework/SettingComponent.h"
#include "game/app/GameEntry.h"
#include "game/app/Procedures.h"
#include "game/gameplay/DifferentBtn.h"
#include "game/gameplay/GameForm.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/gameplay/GameplayForms.h"
#include "game/gameplay/MissBtn.h"
#include "game/gameplay/TipsNode.h"
#include "game/player/PlayerService.h"
#include "game/ui/UIExtension.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Boots the real game headless on the built content and starts a numbered stage, then
// plays it with taps at the positions a player would tap.
class GameFormPlayTest : public testing::BoardTestBase {
protected:
    void SetUp() override {
        BootToEmptyBoard("pictavo-play-");
        if (HasFatalFailure()) return;
        // The forms and links must be in place before a test starts a stage, because the board
        // opens its follow-up forms through them.
        GameplayForms::Register();
        // Links that are already installed are kept; the defaults go in only where OpenUIForm is
        // still empty.
        if (!GameServiceLinks::Current().OpenUIForm) GameServiceLinks::InstallDefaults();
        auto& links = GameServiceLinks::Current();
        // Replaces the event link with a recorder. It holds a pointer to this fixture, so TearDown
        // has to take it out again.
        links.OnEvent = [this](int id) { m_Events.push_back(id); };
    }

    void TearDown() override {
        // Removed before the shutdown, so an event raised while the game closes cannot reach a
        // fixture that is going away.
        GameServiceLinks::Current().OnEvent = nullptr;
        ShutDownGame();
    }

    // Takes the centre of the node's own rectangle and converts it to canvas units, so the result
    // does not depend on the pivot and follows the node's current place and scale.
    static engine::Vec2 Center(engine::Node& node) {
        const auto& rect = node.Transform();
        return rect.LocalToWorld(rect.GetRect().Center());
    }
    // A point of picture `picture` in picture units (lower-left origin), in canvas units.
    engine::Vec2 PicturePoint(int picture, engine::Vec2 p) {
        // The offset is added to the lower-left corner of the local rectangle before the
        // conversion, so zoom and pan are included. With a corner at (-200, -100), the point (40,
        // 40) becomes (-160, -60) in local units.
        engine::Node* pic = Board()->Pic(picture);
        const auto& rect = pic->Transform();
        return rect.LocalToWorld(rect.GetRect().Min() + p);
    }
    // A point of picture 1 far from every difference of the stage.
    engine::Vec2 EmptyPoint(int picture) {
        // Walks a grid of 40 units from the lower left, row by row, and takes the first point
        // clear of every patch. The patches are read from picture 1, and the point is then placed
        // in the picture asked for, as both share the same layout.
        GameForm& form = *Board();
        for (float y = 40; y < GameForm::PicHeight; y += 40) {
            for (float x = 40; x < GameForm::PicWidth; x += 40) {
                bool clear = true;
                for (int k = 0; k < form.PatchCount(); ++k) {
                    const engine::Rect r = *form.Different(1, k)
                                                ->GetNode()
                                                .GetComponent<engine::Image>()
                                                ->GetSprite()
                                                ->pictureRect;
                    // Keeps 110 units away from the patch on all sides. A patch from x 200 to 260
                    // rules out x between 90 and 370, when y is in its range too, so 80 passes and
                    // 120 does not.
                    if (x > r.x - 110 && x < r.XMax() + 110 && y > r.y - 110 && y < r.YMax() + 110)
                        clear = false;
                }
                if (clear) return PicturePoint(picture, {x, y});
            }
        }
        // This does not stop the test; the caller goes on with the zero point and the failure is
        // already recorded.
        ADD_FAILURE() << "no empty point on the picture";
        return {};
    }
    // Sends a real tap to the middle of the button's clickable area instead of calling the button,
    // so whatever lies over the board gets the tap first.
    void TapDifference(int picture, int slot) {
        App().Tap(Board()->Different(picture, slot)->ClickableWorldCenter());
    }
    // Only a failed write fails the test; the content of the picture is not compared.
    void Shot(const std::string& name) {
        const fs::path dir = PICTAVO_TEST_OUTPUT_DIR;
        fs::create_directories(dir);
        EXPECT_TRUE(engine::Screenshot::SaveFrame((dir / (name + ".png")).string()));
    }
    // A wrong path or a node without a text gives an empty string, so the comparison in the test
    // fails with a message instead of following a null pointer.
    static std::string TextAt(GameForm& form, const char* path) {
        engine::Node* node = form.GetNode().Find(path);
        return node && node->GetComponent<engine::Text>()
                   ? node->GetComponent<engine::Text>()->GetText()
                   : "";
    }
    // True when the event came at least once since SetUp; the list is not emptied between steps of
    // a test.
    bool Reported(int id) const {
        return std::find(m_Events.begin(), m_Events.end(), id) != m_Events.end();
    }

    // Ids in the order they were reported, repeats included.
    std::vector<int> m_Events;
};

TEST_F(GameFormPlayTest, AFoundDifferenceRingsInBothPicturesOnce) {
    GameForm& form = Start(2);
    Shot("play_screen_start");
    ASSERT_EQ(form.PatchCount(), GameService::TargetDifferentNum);
    EXPECT_EQ(TextAt(form, "Top/Title/StageName"), "Level 2");
    EXPECT_EQ(TextAt(form, "Top/Stats/Target/TargetNum"),
              "0/" + std::to_string(GameService::TargetDifferentNum));

    TapDifference(2, 1);  // the changed picture works as well as the base one
    App().StepFrames(3);
    // A tap on picture 2 has to light the ring of the same slot in both pictures and leave the
    // neighbouring slot dark.
    EXPECT_TRUE(form.Ring(1, 1)->ActiveInHierarchy());
    EXPECT_TRUE(form.Ring(2, 1)->ActiveInHierarchy());
    EXPECT_FALSE(form.Ring(1, 0)->ActiveInHierarchy());
    EXPECT_EQ(GameService::Instance().CurSpotNum, 1);
    EXPECT_EQ(TextAt(form, "Top/Stats/Target/TargetNum"),
              "1/" + std::to_string(GameService::TargetDifferentNum));
    EXPECT_EQ(TextAt(form, "Top/Stats/Score/ScoreText"), "1");
    // The label shows the multiplier for the next find: this one was worth 1 point, and the next
    // is worth 2.
    EXPECT_EQ(TextAt(form, "Top/Stats/Combo/ComboNum"), "X2");
    // Both rings mark the same place of their picture.
    EXPECT_EQ(form.Ring(1, 1)->Transform().AnchoredPosition(),
              form.Ring(2, 1)->Transform().AnchoredPosition());

    App().StepSeconds(0.3f);
    Shot("play_screen_spark");
    TapDifference(1, 1);  // found already: neither a find nor a wrong tap
    App().StepFrames(3);
    // Both counters are checked, because a tap on a found difference could go wrong either way:
    // counted twice, or taken for a miss that costs one of the 3 hearts.
    EXPECT_EQ(GameService::Instance().CurSpotNum, 1);
    EXPECT_EQ(GameService::Instance().CurHeartNum, 3);
    App().StepSeconds(1.2f);
    Shot("play_screen_found");
}

TEST_F(GameFormPlayTest, AWrongTapCostsAHeartShowsTheCrossesAndLocksThePictures) {
    GameForm& form = Start(3);
    // Worked out while the picture is not zoomed, and still valid for the last tap of this test
    // because nothing moves the picture.
    const engine::Vec2 empty = EmptyPoint(1);
    App().Tap(empty);
    EXPECT_EQ(GameService::Instance().CurHeartNum, 2);
    EXPECT_EQ(TextAt(form, "Top/Stats/Heart/HeartNum"), "x2");
    ASSERT_TRUE(form.Cross(1)->ActiveInHierarchy());
    ASSERT_TRUE(form.Cross(2)->ActiveInHierarchy());
    // The cross shows at the same spot in both pictures, although only picture 1 was tapped.
    EXPECT_EQ(form.Cross(1)->Transform().AnchoredPosition(),
              form.Cross(2)->Transform().AnchoredPosition());
    EXPECT_TRUE(Reported(201));
    App().StepFrames(6);
    Shot("play_screen_wrong");

    // Inside the lock a second tap on a picture is not judged.
    App().Tap(EmptyPoint(2));
    // Six frames after the wrong tap the lock is still on, so the count stays at 2.
    EXPECT_EQ(GameService::Instance().CurHeartNum, 2);
    // After another 0.7 seconds the lock is over: the cross is gone and the next wrong tap counts
    // again.
    App().StepSeconds(0.7f);
    EXPECT_FALSE(form.Cross(1)->ActiveInHierarchy());
    App().Tap(EmptyPoint(2));
    EXPECT_EQ(GameService::Instance().CurHeartNum, 1);

    // The last heart: the failure comes once the lock has run out, not at the tap.
    App().StepSeconds(0.7f);
    // Started before the last tap, so that the request for the fail form is seen whenever it is
    // logged.
    engine::LogCapture log;
    App().Tap(empty);
    EXPECT_EQ(GameService::Instance().CurHeartNum, 0);
    // The request must be missing 0.3 seconds after the tap and present after 0.8, which places it
    // at the end of the lock.
    App().StepSeconds(0.3f);
    EXPECT_FALSE(log.Contains("fail form requested"));
    App().StepSeconds(0.5f);
    EXPECT_TRUE(log.Contains("fail form requested"));
    TapDifference(1, 0);  // nothing is judged once the hearts are gone
    EXPECT_EQ(GameService::Instance().CurSpotNum, 0);
}

// Small differences get a tap area raised to a minimum size with a wider miss margin around it.
// The test taps once in the margin and once in the raised area, so it needs a slot where the miss
// button is active.
TEST_F(GameFormPlayTest, AMissMarginAroundASmallDifferenceCostsAHeart) {
    GameForm& form = Start(4);
    MissBtn* miss = nullptr;
    int slot = 0;
    // The step to the next slot still runs after a hit, before the condition ends the loop. A hit
    // at slot 2 leaves slot at 3, and the decrement after the assertion brings it back to 2.
    for (; slot < form.PatchCount() && miss == nullptr; ++slot) {
        if (form.Miss(1, slot)->GetNode().ActiveSelf()) miss = form.Miss(1, slot);
    }
    ASSERT_NE(miss, nullptr) << "stage 4 has no difference below the minimum tap size";
    --slot;
    DifferentBtn* diff = form.Different(1, slot);
    const engine::Rect patch =
        *diff->GetNode().GetComponent<engine::Image>()->GetSprite()->pictureRect;
    // Half sizes, measured from the middle of the patch: the raised tap area ends at `half`, the
    // miss margin at `margin`.
    const float half = GameService::DifferentBtnMinSize * 0.5f;
    const float margin = GameService::DifferentBtnMinSize * MissBtn::MarginFactor * 0.5f;
    // Just outside the raised tap area, inside the miss margin, on the side away from the
    // picture's edge.
    const float dx =
        patch.Center().x < GameForm::PicWidth / 2 ? (half + margin) / 2 : -(half + margin) / 2;
    App().Tap(PicturePoint(1, {patch.Center().x + dx, patch.Center().y}));
    EXPECT_EQ(GameService::Instance().CurHeartNum, 2);
    EXPECT_EQ(GameService::Instance().CurSpotNum, 0);
    // A tap in the margin reports event 200 as well as 201, the one that the tap on an empty spot
    // reports.
    EXPECT_TRUE(Reported(200));
    EXPECT_TRUE(Reported(201));
    EXPECT_TRUE(form.Cross(1)->ActiveInHierarchy());

    // Within the raised area the same difference is found, lock or not.
    App().Tap(PicturePoint(1, {patch.Center().x + dx * 0.5f, patch.Center().y}));
    EXPECT_EQ(GameService::Instance().CurSpotNum, 1);
    EXPECT_TRUE(form.Ring(1, slot)->ActiveInHierarchy());
}

TEST_F(GameFormPlayTest, TheComboWindowIsTenSecondsOnTheGameClock) {
    GameForm& form = Start(5);
    TapDifference(1, 0);
    // The multiplier climbs right after a find, so the first find is scored at 1 and leaves 2 for
    // the next.
    EXPECT_EQ(form.Combo(), 2);
    EXPECT_NEAR(form.ComboBar()->FillAmount(), 1.0f, 0.01f);
    App().StepSeconds(5.0f);
    // Half of the ten seconds is gone, so the bar stands at 0.5; the tolerance leaves room for the
    // frames spent on the tap.
    EXPECT_NEAR(form.ComboBar()->FillAmount(), 0.5f, 0.02f);
    // Brings the time since the first find to 9.5 seconds, just inside the window.
    App().StepSeconds(4.5f);
    TapDifference(1, 1);  // inside the window: the multiplier climbs
    EXPECT_EQ(form.Combo(), 3);
    // The second find is worth the multiplier that was in force before it, 2, not the 3 it leads
    // to.
    EXPECT_EQ(GameService::Instance().CurScore, 1 + 2);
    App().StepSeconds(10.2f);  // the window runs out
    EXPECT_EQ(form.Combo(), 1);
    EXPECT_FLOAT_EQ(form.ComboBar()->FillAmount(), 0.0f);
    TapDifference(1, 2);
    // With the window over, the multiplier is back at 1 and the third find adds a single point: 3
    // + 1 = 4.
    EXPECT_EQ(GameService::Instance().CurScore, 1 + 2 + 1);
    EXPECT_EQ(TextAt(form, "Top/Stats/Score/ScoreText"), "4");
}

TEST_F(GameFormPlayTest, AHintMarksTheFirstUnfoundDifference) {
    GameForm& form = Start(6);
    const int hints = PlayerService::Instance().Data.TipsCount;
    // With slot 0 found, slot 1 is the first one open, and the marker is compared with its ring
    // below.
    TapDifference(1, 0);
    App().StepSeconds(1.2f);
    App().Tap(Center(form.HintButton()->GetNode()));
    App().StepFrames(3);
    ASSERT_EQ(form.Tips(1)->TipsTypeShown(), TipsType::Click);
    EXPECT_EQ(form.Tips(2)->TipsTypeShown(), TipsType::Click);
    // The origins of marker and ring are compared in canvas units, because their local positions
    // may belong to different parents.
    const engine::Vec2 marker = form.Tips(1)->GetNode().Transform().LocalToWorld({0, 0});
    const engine::Vec2 ring = form.Ring(1, 1)->Transform().LocalToWorld({0, 0});
    EXPECT_NEAR(marker.x, ring.x, 0.5f);
    EXPECT_NEAR(marker.y, ring.y, 0.5f);
    EXPECT_EQ(PlayerService::Instance().Data.TipsCount, hints - 1);
    Shot("play_screen_hint");

    // A second press while the marker shows does nothing; a find takes the marker away.
    App().Tap(Center(form.HintButton()->GetNode()));
    // The first press has spent one hint; the second must not take another while the marker is
    // still showing.
    EXPECT_EQ(PlayerService::Instance().Data.TipsCount, hints - 1);
    TapDifference(1, 1);
    EXPECT_EQ(form.Tips(1)->TipsTypeShown(), TipsType::None);
}

// Out of hints on a desktop: no video, the game's own card says the hint is free and
// the hint comes when the player collects it.
TEST_F(GameFormPlayTest, OutOfHintsTheDesktopGrantsAHintFromItsRewardCard) {
    GameForm& form = Start(6);
    // Set straight in the player record after the start, so the next press on the hint button
    // finds no hint left.
    PlayerService::Instance().Data.TipsCount = 0;
    App().StepSeconds(1.2f);
    App().Tap(Center(form.HintButton()->GetNode()));
    App().StepSeconds(0.5f);
    EXPECT_EQ(App().Root().FindInDescendants("VideoNode"), nullptr);
    engine::Node* card = App().Root().FindInDescendants("RewardCard");
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->ActiveInHierarchy());
    // The card alone gives nothing yet: the marker must wait until the button on the card is
    // pressed.
    EXPECT_EQ(form.Tips(1)->TipsTypeShown(), TipsType::None);
    EXPECT_EQ(card->Find("Panel/Text")->GetComponent<engine::Text>()->GetText(),
              "A free hint. There are no ads on a computer, so there is no video to watch.");
    Shot("reward_card");
    // The card takes the taps meant for the board behind it.
    App().Tap(form.Different(1, 0)->ClickableWorldCenter());
    // The tap is aimed at an unfound difference, so a find here would mean it had passed through
    // the card.
    EXPECT_EQ(GameService::Instance().CurSpotNum, 0);
    App().Tap(Center(*card->Find("Panel/CollectBtn")));
    App().StepFrames(3);
    EXPECT_FALSE(card->ActiveInHierarchy());
    EXPECT_EQ(form.Tips(1)->TipsTypeShown(), TipsType::Click);
    // The free hint goes straight to the marker and is not added to the stock, so the count stays
    // at 0.
    EXPECT_EQ(PlayerService::Instance().Data.TipsCount, 0);
}

// With high-contrast outlines asked for in the settings, found rings and hint marks take the
// outlined look; switching back restyles the board when it resumes.
TEST_F(GameFormPlayTest, HighContrastOutlinesRestyleTheRingsAndTheHintMark) {
    // Returns the name of the sprite a node shows, or an empty string when the node, its image or
    // the sprite is missing, so a broken lookup fails the comparison and does not crash.
    const auto sprite = [](engine::Node* node) {
        auto* image = node ? node->GetComponent<engine::Image>() : nullptr;
        return image && image->GetSprite() ? image->GetSprite()->Name() : std::string();
    };
    // Set before the stage starts, so the rings and the marker are styled with it from the
    // beginning.
    GameEntry::Setting().SetBool(Constant::Setting::HighContrastOutlines, true);
    GameForm& form = Start(6);
    TapDifference(1, 0);
    App().StepSeconds(1.2f);
    EXPECT_EQ(sprite(form.Ring(1, 0)->Find("Circle")), "ui_Game_ring_contrast");
    EXPECT_EQ(sprite(form.Ring(2, 0)->Find("Circle")), "ui_Game_ring_contrast");
    App().Tap(Center(form.HintButton()->GetNode()));
    App().StepSeconds(0.5f);
    EXPECT_EQ(sprite(&form.Tips(1)->TipsIcon()->GetNode()), "ui_Game_tipscircle_contrast");
    Shot("play_screen_contrast");

    GameEntry::Setting().SetBool(Constant::Setting::HighContrastOutlines, false);
    // Changing the setting is not enough for a board that is already open; this notification
    // stands for the return to the game and makes it read the setting again.
    QKNotification::Push(this, Constant::Notification::EventId_Game,
                         Constant::Notification::Game_Resume);
    App().StepFrames(3);
    EXPECT_EQ(sprite(form.Ring(1, 0)->Find("Circle")), "ui_Game_ring");
    // The marker is now checked on picture 2, where it was checked on picture 1 before, so both
    // halves of the board are covered.
    EXPECT_EQ(sprite(&form.Tips(2)->TipsIcon()->GetNode()), "ui_Game_tipscircle");
}

// Keyboard play on the virtual clock: + and - zoom about the pointer, arrows pan, H takes a
// hint and Escape is the back button.
TEST_F(GameFormPlayTest, TheKeyboardZoomsPansHintsAndGoesBack) {
    GameForm& form = Start(7);
    App().StepSeconds(1.2f);
    // Key down and key up go into separate frames, so that the game sees a full press and the next
    // call counts as a new one.
    const auto press = [&](engine::Key key) {
        App().Input().InjectKey(key, true);
        App().Step();
        App().Input().InjectKey(key, false);
        App().Step();
    };
    // The picture point under the pointer stays under it while zooming.
    engine::Node& pic = *form.Pic(1);
    const engine::Vec2 pointer = pic.Transform().LocalToWorld({150, 80});
    // The mouse is given in screen pixels while the board works in canvas units, hence the
    // conversion.
    App().Input().InjectMouseMove(App().CanvasToScreen(pointer));
    App().Step();
    // The picture point under the pointer, kept in local units. After the zoom the same point is
    // converted back and must still be at the pointer, within one unit.
    const engine::Vec2 local = pic.Transform().WorldToLocal(pointer);
    press(engine::Key::Plus);
    EXPECT_FLOAT_EQ(form.Magnification(), GameForm::KeyZoomStep);
    const engine::Vec2 still = pic.Transform().LocalToWorld(local);
    EXPECT_NEAR(still.x, pointer.x, 1.0f);
    EXPECT_NEAR(still.y, pointer.y, 1.0f);
    // A second zoom step gives the pictures more room to move, since the pan limit grows with the
    // magnification.
    press(engine::Key::Plus);
    const engine::Vec2 before = form.PicOffset();
    press(engine::Key::Left);
    // The arrows move the view, not the picture: Left shifts the pictures to the right, and Up
    // shifts them down.
    EXPECT_FLOAT_EQ(form.PicOffset().x, before.x + GameForm::KeyPanStep);
    press(engine::Key::Up);
    EXPECT_FLOAT_EQ(form.PicOffset().y, before.y - GameForm::KeyPanStep);
    // Six steps out against two steps in, so the last ones push against the lower limit. There the
    // picture fills its view again and the offset goes back to 0.
    for (int i = 0; i < 6; ++i) press(engine::Key::Minus);
    EXPECT_FLOAT_EQ(form.Magnification(), GameForm::MinScale);
    EXPECT_FLOAT_EQ(form.PicOffset().x, 0.0f);

    const int hints = PlayerService::Instance().Data.TipsCount;
    press(engine::Key::H);
    EXPECT_EQ(form.Tips(1)->TipsTypeShown(), TipsType::Click);
    EXPECT_EQ(PlayerService::Instance().Data.TipsCount, hints - 1);

    press(engine::Key::Escape);
    // The prompt takes some frames to open; the loop is bounded, and the check after it decides.
    for (int i = 0; i < kFormFrames && !IsOpen(UIFormId::QuitForm); ++i) App().Step();
    EXPECT_TRUE(IsOpen(UIFormId::QuitForm));
    // The prompt's default button answers Enter: the stage is left.
    App().StepSeconds(0.5f);
    press(engine::Key::Return);
    App().StepSeconds(0.5f);
    // Both must be gone: the answer closes the prompt and leaves the stage as well.
    EXPECT_FALSE(IsOpen(UIFormId::QuitForm));
    EXPECT_FALSE(IsOpen(UIFormId::GameForm));
}

TEST_F(GameFormPlayTest, TheHintButtonPulsesAfterTenIdleSeconds) {
    GameForm& form = Start(7);
    // Checked at 9.5 and at 10.5 seconds, on either side of the ten-second limit.
    App().StepSeconds(9.5f);
    EXPECT_FALSE(form.IsTipsPulsing());
    App().StepSeconds(1.0f);
    EXPECT_TRUE(form.IsTipsPulsing());
    App().Tap(EmptyPoint(1));  // any tap stops it and restarts the idle time
    EXPECT_FALSE(form.IsTipsPulsing());
    // The pulse changes the scale of the button, so stopping must bring it back to 1 and not leave
    // it at the size it had at the time.
    EXPECT_FLOAT_EQ(form.HintButton()->GetNode().Transform().LocalScale().x, 1.0f);
}

TEST_F(GameFormPlayTest, ZoomAndPanKeepBothPicturesAlignedAndWithinLimits) {
    GameForm& form = Start(8);
    auto& input = App().Input();
    // A fixed canvas point, taken before any zoom; all gestures of this test are measured from it.
    const engine::Vec2 mid = Center(*form.Pic(1));
    // One finger at magnification 1 moves nothing.
    App().Drag(mid, mid + engine::Vec2{300, 0}, 10);
    // The pan limit is half of the picture size times the magnification minus 1, so it is 0 at
    // magnification 1.
    EXPECT_EQ(form.PicOffset(), (engine::Vec2{0, 0}));

    // Two fingers spread apart.
    const auto screen = [this](engine::Vec2 p) { return App().CanvasToScreen(p); };
    input.InjectPointerDown(0, screen(mid - engine::Vec2{60, 0}));
    input.InjectPointerDown(1, screen(mid + engine::Vec2{60, 0}));
    App().Step();
    // The fingers go from 120 units apart to 1080 in 40 frames, 12 units each per frame. That is
    // nine times the distance, and the magnification must still respect MaxScale.
    for (int i = 1; i <= 40; ++i) {
        input.InjectPointerMove(0, screen(mid - engine::Vec2{60.0f + 12.0f * i, 0}));
        input.InjectPointerMove(1, screen(mid + engine::Vec2{60.0f + 12.0f * i, 0}));
        App().Step();
    }
    EXPECT_TRUE(form.IsTouchMove());
    // A difference is not judged while the pinch is on.
    TapDifference(1, 0);
    // Both fingers are still down here, so the tap on a real difference must not be counted.
    EXPECT_EQ(GameService::Instance().CurSpotNum, 0);
    input.InjectPointerUp(0, screen(mid));
    input.InjectPointerUp(1, screen(mid));
    App().StepFrames(2);
    const float s = form.Magnification();
    EXPECT_GT(s, 1.5f);
    EXPECT_LE(s, GameForm::MaxScale);
    // The label cuts the percentage off and does not round it: a magnification of 2.509 reads
    // 250%.
    EXPECT_EQ(form.ZoomLabel(1)->GetText(), std::to_string(static_cast<int>(s * 100)) + "%");
    EXPECT_TRUE(form.ZoomLabel(2)->GetNode().ActiveInHierarchy());

    // A long drag to the right stops at the limit of this magnification.
    App().Drag(mid, mid + engine::Vec2{900, 500}, 30);
    // How far the picture can move before its edge would enter the view. At magnification 2 that
    // is half the width and half the height to either side.
    const float lx = GameForm::PicWidth * (s - 1) * 0.5f;
    const float ly = GameForm::PicHeight * (s - 1) * 0.5f;
    EXPECT_NEAR(form.PicOffset().x, lx, 0.01f);
    EXPECT_NEAR(form.PicOffset().y, ly, 0.01f);
    for (int picture = 1; picture <= 2; ++picture) {
        // Both pictures must carry the same offset and scale as the form, or a difference would no
        // longer sit at the same place in both.
        EXPECT_EQ(form.Pic(picture)->Transform().AnchoredPosition(), form.PicOffset());
        EXPECT_FLOAT_EQ(form.Pic(picture)->Transform().LocalScale().x, s);
    }
    // The dragging finger found nothing and lost no heart.
    EXPECT_EQ(GameService::Instance().CurHeartNum, 3);
    Shot("play_screen_zoomed");

    // Pinching inwards stops at magnification 1.
    input.InjectPointerDown(0, screen(mid - engine::Vec2{400, 0}));
    input.InjectPointerDown(1, screen(mid + engine::Vec2{400, 0}));
    App().Step();
    // The fingers close from 800 units apart to 80, which asks for far less than magnification 1;
    // the lower limit has to hold.
    for (int i = 1; i <= 40; ++i) {
        input.InjectPointerMove(0, screen(mid - engine::Vec2{400.0f - 9.0f * i, 0}));
        input.InjectPointerMove(1, screen(mid + engine::Vec2{400.0f - 9.0f * i, 0}));
        App().Step();
    }
    input.InjectPointerUp(0, screen(mid));
    input.InjectPointerUp(1, screen(mid));
    App().StepFrames(2);
    EXPECT_FLOAT_EQ(form.Magnification(), 1.0f);
    // Back at magnification 1 no pan is allowed, so the offset left by the long drag must have
    // been taken back.
    EXPECT_EQ(form.PicOffset(), (engine::Vec2{0, 0}));
    EXPECT_FALSE(form.ZoomLabel(1)->GetNode().Parent()->ActiveSelf());
}

TEST_F(GameFormPlayTest, FindingEveryDifferenceRequestsTheSuccessForm) {
    GameForm& form = Start(2);
    engine::LogCapture log;
    // The taps follow each other without a wait, so a wrong-tap lock or a combo that ran out would
    // show in the count or the score.
    for (int k = 0; k < form.PatchCount(); ++k) TapDifference(1, k);
    // The service knows of the win at once; the result form is requested later, within the 3
    // seconds stepped below.
    EXPECT_EQ(GameService::Instance().CheckGameEnd(), GameState::Success);
    EXPECT_EQ(GameService::Instance().CurScore, GameService::Instance().ScoreColourful);
    App().StepSeconds(1.4f);
    Shot("play_screen_won");
    App().StepSeconds(1.6f);
    EXPECT_TRUE(log.Contains("stage won, result form requested"));
}

TEST_F(GameFormPlayTest, TheFirstStageTeachesWithTheGuideAndAFreeHint) {
    GameForm& form = Start(1, false);
    App().StepFrames(10);
    ASSERT_TRUE(UIExtension::HasUIForm(UIFormId::GuideForm));
    // During the guide there is no way back out of the stage.
    EXPECT_FALSE(form.GetNode().Find("Top/BackBtn")->ActiveSelf());
    App().StepFrames(20);
    Shot("play_screen_guide");
    // The guide is a form of its own, so its opening is searched from the root and not below the
    // board.
    engine::Node* guide = App().Root().FindInDescendants("GuideBtn_1");
    ASSERT_NE(guide, nullptr);
    App().Tap(Center(*guide));
    App().StepFrames(3);
    EXPECT_FALSE(UIExtension::HasUIForm(UIFormId::GuideForm));
    EXPECT_EQ(GameService::Instance().CurSpotNum, 1);
    EXPECT_TRUE(form.Ring(1, 0)->ActiveInHierarchy());
    // The first find brings up the zoom tip, and the hint guide waits until the second difference
    // is found.
    EXPECT_EQ(form.Tips(1)->TipsTypeShown(), TipsType::Zoom);
    TapDifference(1, 0);  // the guided difference counts once
    EXPECT_EQ(GameService::Instance().CurSpotNum, 1);

    TapDifference(1, 1);
    EXPECT_TRUE(form.GetNode().Find("TipsGuideMask")->ActiveSelf());
    App().StepFrames(20);
    Shot("play_screen_guide_hint");
    const int hints = PlayerService::Instance().Data.TipsCount;
    App().Tap(Center(form.HintButton()->GetNode()));
    // Pressing the hint button is what completes the guide and marks it in the player record.
    EXPECT_TRUE(PlayerService::Instance().Data.FinishGuide[0]);
    EXPECT_EQ(PlayerService::Instance().Data.TipsCount, hints);  // hints are free on stage 1
    EXPECT_EQ(form.Tips(1)->TipsTypeShown(), TipsType::Click);
}

TEST_F(GameFormPlayTest, ThePlayScreenFitsTallAndNearSquareWindows) {
    GameForm& form = Start(9);
    struct Size {
        int w, h;
        const char* name;
    };
    // Both windows are higher than wide, so the upright layout must hold even at 900 by 1000.
    for (const Size size :
         {Size{720, 1600, "play_screen_tall"}, Size{900, 1000, "play_screen_near_square"}}) {
        App().SetWindowSize(size.w, size.h);
        App().StepFrames(3);
        Shot(size.name);
        EXPECT_FALSE(form.IsLandscapeLayout()) << size.name;
        const engine::Rect screen = form.GetNode().Transform().WorldRect();
        const engine::Rect top = form.GetNode().Find("Top")->Transform().WorldRect();
        const engine::Rect bottom = form.GetNode().Find("Bottom")->Transform().WorldRect();
        const engine::Rect pic1 = form.Pic(1)->Transform().WorldRect();
        const engine::Rect pic2 = form.Pic(2)->Transform().WorldRect();
        // The pictures may not grow past 1080 canvas units; the half unit allows for rounding.
        EXPECT_LE(pic1.w, 1080.5f) << size.name;
        EXPECT_NEAR(pic1.w, pic2.w, 0.01f) << size.name;
        EXPECT_NEAR(top.YMax(), screen.YMax(), 0.5f) << size.name;
        EXPECT_NEAR(bottom.YMin(), screen.YMin(), 0.5f) << size.name;
        // Y grows upwards, so from here on the checks go down the screen: top bar, picture 1,
        // picture 2, bottom bar, with no overlap beyond the tolerance.
        EXPECT_LE(pic1.YMax(), top.YMin() + 0.5f) << size.name;
        EXPECT_LE(pic2.YMax(), pic1.YMin()) << size.name;
        EXPECT_GE(pic2.YMin(), bottom.YMax() - 0.5f) << size.name;
    }
    // Taps still land where the differences are drawn.
    TapDifference(2, 0);
    // This tap is made in the last size of the loop, after two changes of the window.
    EXPECT_EQ(GameService::Instance().CurSpotNum, 1);
}

// In a window wider than tall the pictures sit side by side, as large as the room between
// the bars allows, clear of the top bar and of the buttons below.
TEST_F(GameFormPlayTest, LandscapeWindowsShowThePicturesSideBySide) {
    GameForm& form = Start(9);
    struct Size {
        int w, h;
    };
    // The list includes 1000 by 900, barely wider than tall, which must already switch to the
    // side-by-side layout.
    for (const Size size : {Size{1920, 1080}, Size{1280, 720}, Size{2560, 1080}, Size{1000, 900},
                            Size{800, 600}}) {
        const std::string name = std::to_string(size.w) + "x" + std::to_string(size.h);
        App().SetWindowSize(size.w, size.h);
        App().StepFrames(3);
        Shot("play_screen_landscape_" + name);
        EXPECT_TRUE(form.IsLandscapeLayout()) << name;
        const engine::Rect screen = form.GetNode().Transform().WorldRect();
        EXPECT_NEAR(screen.w, App().CanvasSize().x, 0.5f) << name << ": the board uses the window";
        const engine::Rect top = form.GetNode().Find("Top")->Transform().WorldRect();
        // The parent of a picture is the fixed view it is shown in. It is measured instead of the
        // picture, which zooms and moves inside it.
        const engine::Rect view1 = form.Pic(1)->Parent()->Transform().WorldRect();
        const engine::Rect view2 = form.Pic(2)->Parent()->Transform().WorldRect();
        EXPECT_NEAR(view1.w, view2.w, 0.01f) << name;
        EXPECT_NEAR(view1.y, view2.y, 0.01f) << name << ": level with each other";
        EXPECT_LT(view1.XMax(), view2.x) << name;
        // Two views of at least 0.4 of the width together cover 80 percent of the board or more.
        EXPECT_GE(view1.w, 0.4f * screen.w) << name;
        EXPECT_GE(view1.x, screen.x) << name;
        EXPECT_LE(view2.XMax(), screen.XMax()) << name;
        EXPECT_LE(view1.YMax(), top.YMin() + 0.5f) << name;
        for (engine::Node* button : {&form.HintButton()->GetNode(),
                                     form.GetNode().Find("Bottom/LikeOrDislikeBtns"),
                                     form.GetNode().Find("Top/Stats")}) {
            const engine::Rect r = button->Transform().WorldRect();
            // The whole control has to lie below or above the pictures; being beside them does not
            // count.
            EXPECT_TRUE(r.YMax() <= view1.y + 0.5f || r.y >= view1.YMax() - 0.5f)
                << name << ": " << button->Name() << " overlaps the pictures";
            EXPECT_GE(r.x, screen.x - 0.5f) << name << ": " << button->Name();
            EXPECT_LE(r.XMax(), screen.XMax() + 0.5f) << name << ": " << button->Name();
        }
    }
    // Taps on either picture land where the differences are drawn.
    TapDifference(2, 0);
    TapDifference(1, 1);
    // Taps on the two pictures at different slots count as two finds, in the smallest window of
    // the list.
    EXPECT_EQ(GameService::Instance().CurSpotNum, 2);
    EXPECT_TRUE(form.Ring(1, 1)->ActiveInHierarchy());
    EXPECT_TRUE(form.Ring(2, 0)->ActiveInHierarchy());
}

// Turning the window in the middle of a stage keeps what the player has done: the zoom and
// pan, the rings found, the hearts left; zoom and pan stay locked between the pictures.
TEST_F(GameFormPlayTest, TurningTheWindowMidStageKeepsTheBoard) {
    GameForm& form = Start(3);
    // Sets up what must survive the turn: one find, one lost heart and, with the wheel below, a
    // zoom.
    TapDifference(1, 0);
    App().Tap(EmptyPoint(1));
    App().StepSeconds(1.0f);
    ASSERT_EQ(GameService::Instance().CurHeartNum, 2);
    App().Input().InjectWheel(App().CanvasToScreen(Center(*form.Pic(2))), 1.0f);
    // Gives the zoom time to come to rest; otherwise the values kept for comparison could still be
    // changing.
    App().StepFrames(30);
    const float zoom = form.Magnification();
    ASSERT_GT(zoom, 1.0f);
    const engine::Vec2 offset = form.PicOffset();

    // Compares the form, both pictures and the service with the values noted before the turn, so a
    // view that was reset in just one picture is found too. `when` names the layout in the
    // message.
    const auto expectKept = [&](const char* when) {
        EXPECT_FLOAT_EQ(form.Magnification(), zoom) << when;
        EXPECT_EQ(form.PicOffset(), offset) << when;
        for (int picture : {1, 2}) {
            EXPECT_FLOAT_EQ(form.Pic(picture)->Transform().LocalScale().x, zoom) << when;
            EXPECT_EQ(form.Pic(picture)->Transform().AnchoredPosition(), offset) << when;
            EXPECT_TRUE(form.Ring(picture, 0)->ActiveInHierarchy()) << when;
        }
        EXPECT_EQ(GameService::Instance().CurSpotNum, 1) << when;
        EXPECT_EQ(GameService::Instance().CurHeartNum, 2) << when;
    };
    App().SetWindowSize(1920, 1080);
    App().StepFrames(3);
    Shot("play_screen_turned_landscape");
    EXPECT_TRUE(form.IsLandscapeLayout());
    expectKept("landscape");
    const engine::Rect view1 = form.Pic(1)->Parent()->Transform().WorldRect();
    const engine::Rect view2 = form.Pic(2)->Parent()->Transform().WorldRect();
    EXPECT_LT(view1.XMax(), view2.x);
    EXPECT_GE(view1.w, 0.4f * App().CanvasSize().x);

    // A pinch on the right-hand picture zooms both.
    App().Input().InjectWheel(App().CanvasToScreen(view2.Center()), -0.5f);
    App().StepFrames(30);
    // Half a notch back over the right-hand picture makes both pictures smaller than before the
    // turn.
    EXPECT_LT(form.Magnification(), zoom);
    EXPECT_FLOAT_EQ(form.Pic(1)->Transform().LocalScale().x, form.Magnification());
    EXPECT_FLOAT_EQ(form.Pic(2)->Transform().LocalScale().x, form.Magnification());
    App().Input().InjectWheel(App().CanvasToScreen(view1.Center()), 0.5f);
    App().StepFrames(30);
    // Noted again, because the wheel turns made in the landscape layout changed both zoom and
    // offset.
    const float zoomed = form.Magnification();
    const engine::Vec2 panned = form.PicOffset();

    App().SetWindowSize(540, 960);
    App().StepFrames(3);
    EXPECT_FALSE(form.IsLandscapeLayout());
    const engine::Rect back1 = form.Pic(1)->Parent()->Transform().WorldRect();
    const engine::Rect back2 = form.Pic(2)->Parent()->Transform().WorldRect();
    EXPECT_LE(back2.YMax(), back1.y) << "stacked again";
    EXPECT_LE(back1.w, 1080.5f);
    // Back in the upright layout the values from the landscape window must hold, not the ones from
    // before the first turn.
    EXPECT_FLOAT_EQ(form.Magnification(), zoomed);
    EXPECT_EQ(form.PicOffset(), panned);
    EXPECT_EQ(GameService::Instance().CurSpotNum, 1);
    EXPECT_EQ(GameService::Instance().CurHeartNum, 2);
    EXPECT_TRUE(form.Ring(2, 0)->ActiveInHierarchy());
}

// The first-stage guide is over the board when the window turns: its openings follow the
// difference they show, and a press on one still counts it.
TEST_F(GameFormPlayTest, TheGuideFollowsTheBoardWhenTheWindowTurns) {
    GameForm& form = Start(1, false);
    App().StepFrames(10);
    ASSERT_TRUE(UIExtension::HasUIForm(UIFormId::GuideForm));
    App().SetWindowSize(1920, 1080);
    // The guide has to move its openings after the board has been laid out anew, so some frames
    // pass before they are compared.
    App().StepFrames(20);
    Shot("play_screen_guide_landscape");
    for (const char* name : {"GuideBtn_1", "GuideBtn_2"}) {
        engine::Node* opening = App().Root().FindInDescendants(name);
        ASSERT_NE(opening, nullptr);
        // "GuideBtn_" has nine characters, so index 9 is the digit that names the picture.
        const int picture = name[9] == '1' ? 1 : 2;
        // The ring is not shown yet, but it already sits on the difference and so marks where the
        // opening has to be.
        const engine::Vec2 ring = form.Ring(picture, 0)->Transform().LocalToWorld({0, 0});
        const engine::Vec2 at = opening->Transform().Position();
        EXPECT_NEAR(at.x, ring.x, 0.5f) << name;
        EXPECT_NEAR(at.y, ring.y, 0.5f) << name;
    }
    // The opening over picture 2 is pressed here; the first-stage test presses the one over
    // picture 1.
    App().Tap(Center(*App().Root().FindInDescendants("GuideBtn_2")));
    App().StepFrames(3);
    EXPECT_FALSE(UIExtension::HasUIForm(UIFormId::GuideForm));
    EXPECT_EQ(GameService::Instance().CurSpotNum, 1);
}

TEST_F(GameFormPlayTest, TheMouseWheelZoomsBothPicturesAboutThePointer) {
    GameForm& form = Start(3);
    // The picture point under the pointer stays under it; both pictures keep one view.
    engine::Node& pic = *form.Pic(2);
    const engine::Vec2 pointer = pic.Transform().LocalToWorld({-180, 90});
    // Kept in local units before the zoom, to be converted back afterwards and compared with the
    // pointer.
    const engine::Vec2 local = pic.Transform().WorldToLocal(pointer);
    for (int notch = 0; notch < 2; ++notch) {
        App().Input().InjectWheel(App().CanvasToScreen(pointer), 1.0f);
        App().StepFrames(2);
    }
    App().StepFrames(30);
    // Each notch multiplies the magnification by the step, so two notches give its square: a step
    // of 1.2 would give 1.44.
    EXPECT_FLOAT_EQ(form.Magnification(), GameForm::WheelZoomStep * GameForm::WheelZoomStep);
    const engine::Vec2 still = pic.Transform().LocalToWorld(local);
    EXPECT_NEAR(still.x, pointer.x, 1.0f);
    EXPECT_NEAR(still.y, pointer.y, 1.0f);
    // The pointer is off the centre, so keeping its point in place needs a pan; an offset of zero
    // would mean a zoom about the middle.
    EXPECT_NE(form.PicOffset(), (engine::Vec2{0, 0}));
    for (int picture = 1; picture <= 2; ++picture) {
        EXPECT_EQ(form.Pic(picture)->Transform().AnchoredPosition(), form.PicOffset());
        EXPECT_FLOAT_EQ(form.Pic(picture)->Transform().LocalScale().x, form.Magnification());
    }
    // Once the wheel stops, taps are judged again: a difference still in view is found.
    EXPECT_FALSE(form.IsTouchMove());
    Shot("play_screen_wheel_zoom");
    const engine::Rect view = form.Pic(1)->Parent()->Transform().WorldRect();
    int slot = 0;
    // The zoom can push differences out of the view, so the first slot whose tap point is still
    // inside is used. If there is none, slot ends at PatchCount and the assertion below stops the
    // test before an invalid slot is tapped.
    while (slot < form.PatchCount() &&
           !view.Contains(form.Different(1, slot)->ClickableWorldCenter()))
        ++slot;
    ASSERT_LT(slot, form.PatchCount())
        << "no difference left in view; magnification " << form.Magnification() << ", offset "
        << form.PicOffset().x << ", " << form.PicOffset().y;
    TapDifference(1, slot);
    EXPECT_EQ(GameService::Instance().CurSpotNum, 1);
}

}  // namespace
}  // namespace game
