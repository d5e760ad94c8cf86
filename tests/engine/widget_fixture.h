#pragma once
// A headless app with one full-screen canvas, and helpers to place widgets on it at known
// canvas positions for tests that drive them with injected pointer input.

#include <gtest/gtest.h>

#include <memory>

#include "engine/App.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Node.h"

namespace widget_test {

class WidgetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        app = engine::App::CreateHeadless(540, 960);
        ASSERT_TRUE(app && app->Ok());
        canvas = app->Root().CreateChild("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->Transform().Stretch();
        app->Step();
    }
    void TearDown() override { app.reset(); }

    // A node centred at `center` (canvas units, the canvas's lower-left is 0,0) of `size`,
    // with an Image so pointers hit it.
    engine::Node* Place(const char* name, engine::Vec2 center, engine::Vec2 size,
                        engine::Node* parent = nullptr) {
        engine::Node* n = (parent ? parent : canvas)->CreateChild(name);
        auto& rt = n->Transform();
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(center);
        n->AddComponent<engine::Image>();
        return n;
    }

    std::unique_ptr<engine::App> app;
    engine::Node* canvas = nullptr;
};

}  // namespace widget_test
