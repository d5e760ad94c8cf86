#pragma once
// Small scene pieces the engine core tests build trees from: a headless app fixture, a
// flat-coloured raycast target, and a component that writes every pointer event to a log.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Canvas.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PointerHandlers.h"
#include "engine/RenderContext.h"

namespace coretest {

// A solid rectangle that pointers can hit.
class ColorQuad : public engine::Component {
public:
    explicit ColorQuad(engine::Color c = engine::Color::White(), bool target = true)
        : color(c), raycastTarget(target) {}
    void Draw(engine::RenderContext& ctx) override { ctx.FillRect(Transform().GetRect(), color); }
    bool IsRaycastTarget() const override { return raycastTarget; }

    engine::Color color;
    bool raycastTarget;
};

// Writes "<name>:<event>" for every pointer event it receives.
// Takes presses and clicks only (no drags, so a drag goes past it to a list behind).
class EventLog : public engine::Component,
                 public engine::PointerDownHandler,
                 public engine::PointerUpHandler,
                 public engine::PointerClickHandler {
public:
    EventLog(std::vector<std::string>& log, std::string name)
        : m_Log(log), m_Name(std::move(name)) {}
    void OnPointerDown(engine::PointerEventData&) override { Add("down"); }
    void OnPointerUp(engine::PointerEventData&) override { Add("up"); }
    void OnPointerClick(engine::PointerEventData& e) override {
        Add("click" + std::to_string(e.clickCount));
    }

private:
    void Add(const std::string& what) { m_Log.push_back(m_Name + ":" + what); }
    std::vector<std::string>& m_Log;
    std::string m_Name;
};

// A headless 540 x 960 app with one root canvas.
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        app = engine::App::CreateHeadless(540, 960);
        ASSERT_TRUE(app->Ok());
        canvasNode = app->Root().CreateChild("Canvas");
        canvas = canvasNode->AddComponent<engine::Canvas>();
    }
    void TearDown() override { app.reset(); }

    // A child of `parent` placed by its centre and size in the parent's space.
    engine::Node* AddBox(engine::Node* parent, const std::string& name, engine::Vec2 center,
                         engine::Vec2 size, engine::Color color = engine::Color::White()) {
        engine::Node* n = parent->CreateChild(name);
        n->Transform().SetAnchoredPosition(center);
        n->Transform().SetSizeDelta(size);
        n->AddComponent<ColorQuad>(color);
        return n;
    }

    std::unique_ptr<engine::App> app;
    engine::Node* canvasNode = nullptr;
    engine::Canvas* canvas = nullptr;
};

}  // namespace coretest
