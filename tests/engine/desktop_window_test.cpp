// Desktop window conventions: the fullscreen keys, the window state to restore, and the
// hand cursor over what takes a click.

#include <gtest/gtest.h>

#include "engine/Button.h"
#include "widget_fixture.h"

namespace {

class DesktopWindow : public widget_test::WidgetFixture {
protected:
    // Presses the keys together as a chord: all go down in list order before one frame and come up
    // before the next. The second frame leaves no key held, so the next Press starts fresh.
    void Press(std::initializer_list<engine::Key> keys) {
        for (engine::Key k : keys) app->Input().InjectKey(k, true);
        app->Step();
        for (engine::Key k : keys) app->Input().InjectKey(k, false);
        app->Step();
    }
};

TEST_F(DesktopWindow, F11AndAltEnterToggleFullscreenAndTellListeners) {
    int changes = 0;
    app->OnWindowStateChanged.Add([&] { ++changes; });
    EXPECT_FALSE(app->IsFullscreen());
    Press({engine::Key::F11});
    EXPECT_TRUE(app->IsFullscreen());
    Press({engine::Key::LeftAlt, engine::Key::Return});
    EXPECT_FALSE(app->IsFullscreen());
    // Enter alone is a dialog's key, not the window's.
    Press({engine::Key::Return});
    EXPECT_FALSE(app->IsFullscreen());
    // One change for F11 and one for Alt+Enter; Enter alone must add none.
    EXPECT_EQ(changes, 2);

    engine::WindowState state = app->GetWindowState();
    // The size is still the one from before the trip through fullscreen.
    EXPECT_EQ(state.width, 540);
    EXPECT_EQ(state.height, 960);
    state.fullscreen = true;
    app->RestoreWindowState(state);
    EXPECT_TRUE(app->IsFullscreen());
    EXPECT_TRUE(app->GetWindowState().fullscreen);
}

TEST_F(DesktopWindow, TheCursorIsAHandOverAnInteractableButtonOnly) {
    engine::Node* node = Place("Button", {100, 100}, {120, 80});
    auto* button = node->AddComponent<engine::Button>();
    Place("Picture", {400, 600}, {120, 80});  // takes taps, but nothing clicks
    // The pointer takes screen coordinates, so the canvas point is converted first; the frame
    // stepped afterwards lets the cursor follow the move.
    const auto hover = [&](engine::Vec2 canvas) {
        app->Input().InjectMouseMove(app->CanvasToScreen(canvas));
        app->Step();
        return app->Cursor();
    };
    EXPECT_EQ(hover({100, 100}), engine::CursorKind::Hand);
    EXPECT_EQ(hover({400, 600}), engine::CursorKind::Arrow);
    EXPECT_EQ(hover({300, 300}), engine::CursorKind::Arrow);
    button->SetInteractable(false);
    // The point is still over the button, so the arrow can only come from it no longer being
    // interactable.
    EXPECT_EQ(hover({101, 101}), engine::CursorKind::Arrow);
}

}  // namespace
