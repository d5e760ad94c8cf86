// Buttons, toggles and sliders driven by injected pointer input on a headless app.

#include "widget_fixture.h"

#include "engine/AtlasCache.h"
#include "engine/AtlasIndex.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Input.h"
#include "engine/Slider.h"
#include "engine/Sprite.h"
#include "engine/SpriteAtlas.h"
#include "engine/Toggle.h"
#include "engine/ToggleGroup.h"

namespace {

using engine::Vec2;
using widget_test::WidgetFixture;

class WidgetInput : public WidgetFixture {
protected:
    // The listener holds a reference to the caller's counter, so the counter must outlive any
    // click on the button. The button covers x 390 to 690 and y 900 to 1020, with the tests' tap
    // point at its centre.
    engine::Button* MakeButton(int& clicks) {
        engine::Node* node = Place("Button", {540, 960}, {300, 120});
        auto* button = node->AddComponent<engine::Button>();
        button->onClick.Add([&clicks] { ++clicks; });
        return button;
    }
};

TEST_F(WidgetInput, TapClicksButDragOutAndDisabledDoNot) {
    int clicks = 0;
    engine::Button* button = MakeButton(clicks);

    app->Tap({540, 960});
    app->StepFrames(3);
    EXPECT_EQ(clicks, 1);

    // Pressed on the button, released far away: the press is abandoned.
    app->Drag({540, 960}, {540, 400}, 6);
    app->StepFrames(10);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());

    button->SetInteractable(false);
    app->Tap({540, 960});
    app->StepFrames(3);
    EXPECT_EQ(clicks, 1);

    // A group above that is not interactable disables the button too.
    button->SetInteractable(true);
    // The button's own flag is true again by now, so the group's flag alone has to block the click
    // and put the button in the Disabled state.
    auto* group = button->GetNode().AddComponent<engine::CanvasGroup>();
    group->SetInteractable(false);
    app->Tap({540, 960});
    app->StepFrames(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->CurrentState(), engine::Selectable::State::Disabled);

    // Only the group changes here. The button was never switched off itself, so it takes clicks
    // again and the count goes from 1 to 2.
    group->SetInteractable(true);
    app->Tap({540, 960});
    app->StepFrames(3);
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetInput, PressedLookTintsAndShrinksThenRecovers) {
    int clicks = 0;
    engine::Button* button = MakeButton(clicks);
    auto* image = button->GetNode().GetComponent<engine::Image>();
    image->SetColor(engine::Color(0.2f, 0.6f, 1.0f));
    engine::SelectableColors colors;
    colors.pressed = engine::Color(0.5f, 0.5f, 0.5f);
    // With no fade the tint is at its full value straight away, so two frames are enough to read
    // the final colour.
    colors.fadeDuration = 0.0f;
    button->SetColors(colors);
    button->SetPressedScale(0.9f);

    // Injected pointers use screen coordinates, hence the conversion from canvas units. A down
    // without an up keeps the button held, and the later up must carry the same pointer id, 0.
    app->Input().InjectPointerDown(0, app->CanvasToScreen({540, 960}));
    app->StepFrames(2);
    // Green is 0.6 * 0.5 = 0.3.
    EXPECT_NEAR(image->GetColor().g, 0.3f, 1e-3);  // own colour times the pressed tint
    EXPECT_NEAR(button->Transform().LocalScale().x, 0.9f, 1e-3);

    app->Input().InjectPointerUp(0, app->CanvasToScreen({540, 960}));
    app->StepFrames(2);
    // Green returning to 0.6 shows that the tint does not build up in the image's own colour
    // across a press.
    EXPECT_NEAR(image->GetColor().g, 0.6f, 1e-3);
    EXPECT_NEAR(button->Transform().LocalScale().x, 1.0f, 1e-3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetInput, SpriteSwapShowsPressedAndDisabledSprites) {
    std::string error;
    // The page is 12 x 4 with three 4 x 4 sprites side by side. Only sprite names are compared
    // below, so the pixels do not matter.
    auto index = engine::AtlasIndex::Parse("Looks.atlas", R"({"format": "pictavo-atlas",
        "version": 1, "page": "Looks.png", "width": 12, "height": 4, "sprites": [
        {"name": "up", "rect": [0, 0, 4, 4]}, {"name": "down", "rect": [4, 0, 4, 4]},
        {"name": "off", "rect": [8, 0, 4, 4]}]})",
                                           error);
    // This has to be an ASSERT, because the index is dereferenced right after it.
    ASSERT_TRUE(index) << error;
    // The sprites below are looked up by atlas name, so the atlas is registered before the image
    // or the button refers to it.
    engine::AtlasCache::Add(
        engine::SpriteAtlas::Create({"Looks", *index, engine::PixelBuffer(12, 4)}));

    int clicks = 0;
    engine::Button* button = MakeButton(clicks);
    auto* image = button->GetNode().GetComponent<engine::Image>();
    image->SetSprite("Looks", "up");
    button->SetTransition(engine::Transition::SpriteSwap);
    // These setters take atlas and sprite as one string joined by a slash, where SetSprite on the
    // image takes them apart.
    button->SetPressedSprite("Looks/down");
    button->SetDisabledSprite("Looks/off");
    // An image without a sprite reads as "none", so a failed lookup shows up as a failed
    // comparison instead of a null dereference.
    auto shown = [image] { return image->GetSprite() ? image->GetSprite()->Name() : "none"; };

    app->Input().InjectPointerDown(0, app->CanvasToScreen({540, 960}));
    app->StepFrames(2);
    EXPECT_EQ(shown(), "down");
    app->Input().InjectPointerUp(0, app->CanvasToScreen({540, 960}));
    app->StepFrames(2);
    EXPECT_EQ(shown(), "up");
    button->SetInteractable(false);
    app->Step();
    EXPECT_EQ(shown(), "off");
    button->SetInteractable(true);
    app->Step();
    EXPECT_EQ(shown(), "up");
    // The cache is shared through static calls, so the entry is taken out again to keep it from
    // reaching other tests.
    engine::AtlasCache::Remove("Looks");
}

TEST_F(WidgetInput, ToggleFlipsAndGroupKeepsOneOn) {
    engine::Node* groupNode = canvas->CreateChild("Group");
    auto* group = groupNode->AddComponent<engine::ToggleGroup>();
    engine::Toggle* toggles[2];
    engine::Node* checks[2];
    std::vector<std::pair<int, bool>> changes;
    for (int i = 0; i < 2; ++i) {
        // The centres are x 340 and 740 and each toggle is 200 wide, so the two do not overlap and
        // a tap reaches just one.
        engine::Node* node = Place(i == 0 ? "A" : "B", {340.0f + 400.0f * i, 960}, {200, 200});
        checks[i] = node->CreateChild("Check");
        toggles[i] = node->AddComponent<engine::Toggle>();
        toggles[i]->SetGraphic(checks[i]->Ref());
        // The index is captured by value because the loop variable is gone by the time the
        // listener runs.
        toggles[i]->onValueChanged.Add([&changes, i](bool on) { changes.push_back({i, on}); });
    }
    EXPECT_FALSE(checks[0]->ActiveSelf());

    app->Tap({340, 960});
    app->StepFrames(3);
    EXPECT_TRUE(toggles[0]->IsOn());
    EXPECT_TRUE(checks[0]->ActiveSelf());

    // The toggles join the group only after the first is on, so the group starts with one on and
    // the next tap has something to switch off.
    toggles[0]->SetGroup(group);
    toggles[1]->SetGroup(group);
    app->Tap({740, 960});
    app->StepFrames(3);
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[1]->IsOn());
    EXPECT_FALSE(checks[0]->ActiveSelf());

    // The last one on cannot be tapped off while the group forbids it.
    app->Tap({740, 960});
    app->StepFrames(3);
    EXPECT_TRUE(toggles[1]->IsOn());
    // The first toggle's switch-off is reported before the second's switch-on. Joining the group
    // and the refused tap add no entries.
    const std::vector<std::pair<int, bool>> expected = {{0, true}, {0, false}, {1, true}};
    EXPECT_EQ(changes, expected);
}

TEST_F(WidgetInput, SliderFollowsPressAndDrag) {
    engine::Node* node = Place("Slider", {540, 960}, {600, 60});
    engine::Node* area = node->CreateChild("Fill Area");
    area->Transform().Stretch();
    engine::Node* fill = area->CreateChild("Fill");
    fill->Transform().Stretch();
    auto* slider = node->AddComponent<engine::Slider>();
    slider->SetRange(0, 10);
    // The tap gives 456 / 600 = 0.76 of the range, or 7.6, which rounds to 8. The fill follows the
    // rounded value, so its anchor ends at 0.8 and not 0.76.
    slider->SetWholeNumbers(true);
    slider->SetFillRect(fill->Ref());
    std::vector<float> values;
    slider->onValueChanged.Add([&values](float v) { values.push_back(v); });

    // 76 % along the 600-unit track (x from 240 to 840).
    app->Tap({240 + 456, 960});
    app->StepFrames(3);
    EXPECT_EQ(slider->Value(), 8.0f);
    EXPECT_NEAR(fill->Transform().AnchorMax().x, 0.8f, 1e-5);

    app->Drag({300, 960}, {2000, 960}, 5);  // past the end clamps to the maximum
    app->StepFrames(8);
    EXPECT_EQ(slider->Value(), 10.0f);
    ASSERT_FALSE(values.empty());
    // The first report is already the rounded 8; the raw 7.6 is never sent to listeners.
    EXPECT_EQ(values.front(), 8.0f);
    EXPECT_EQ(values.back(), 10.0f);

    slider->SetInteractable(false);
    // On an active slider this tap would give 60 / 600 of the range, which is 1.
    app->Tap({300, 960});
    app->StepFrames(3);
    EXPECT_EQ(slider->Value(), 10.0f);

    // Switching interaction off blocks the pointer only. Values set from code still apply and are
    // clamped to 0 to 10.
    slider->SetValue(42.0f);
    EXPECT_EQ(slider->Value(), 10.0f);
    slider->SetValue(-3.4f);
    EXPECT_EQ(slider->Value(), 0.0f);
}

}  // namespace
