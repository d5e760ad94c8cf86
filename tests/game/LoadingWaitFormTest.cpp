#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/App.h"
#include "engine/AtlasCache.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Screenshot.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "game/resources/LoadingWaitForm.h"

namespace game {
namespace {

namespace fs = std::filesystem;

const fs::path kResources = fs::path(PICTAVO_CONTENT_DIR) / "resources";

// The overlay built from its real template over a full-screen button, in a headless app.
class LoadingWaitFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::is_directory(kResources)) << "the content build is missing: " << kResources;
        engine::AtlasCache::Clear();
        fs::create_directories(PICTAVO_TEST_OUTPUT_DIR);
        ASSERT_TRUE(engine::AtlasCache::LoadFile(
            (kResources / "Assets/GameMain/QKResources/Modules/Common/Atlas/Common.atlas")
                .string()));
        m_App = engine::App::CreateHeadless();
        engine::Node* forms = m_App->Root().CreateChild("Forms");
        forms->Transform().Stretch();
        forms->AddComponent<engine::Canvas>();
        engine::Node* button = forms->CreateChild("Button");
        button->Transform().Stretch();
        button->AddComponent<engine::Image>()->SetColor(engine::Color(0.9f, 0.8f, 0.6f, 1.0f));
        button->AddComponent<engine::Button>()->onClick.Add([this] { ++m_Clicks; });
        m_Overlay = LoadingWaitForm::Create(*forms, kResources);
        m_App->StepFrames(2);
    }

    void TearDown() override {
        LoadingWaitForm::Show(false);
        LoadingWaitForm::Attach(nullptr);
        m_App.reset();
        engine::AtlasCache::Clear();
    }

    int FrameShown() const {
        const auto& icon = LoadingWaitForm::Current()->Icon->GetSprite();
        const auto& icons = LoadingWaitForm::Current()->Icons;
        for (std::size_t i = 0; i < icons.size(); ++i) {
            if (icons[i] == icon) return static_cast<int>(i);
        }
        return -1;
    }

    std::unique_ptr<engine::App> m_App;
    engine::Node* m_Overlay = nullptr;
    int m_Clicks = 0;
};

TEST_F(LoadingWaitFormTest, ShowsOnceBlocksTapsAndHides) {
    ASSERT_NE(m_Overlay, nullptr);
    ASSERT_NE(LoadingWaitForm::Current(), nullptr);
    EXPECT_FALSE(m_Overlay->ActiveSelf());
    m_App->Tap({540, 960});
    EXPECT_EQ(m_Clicks, 1);

    LoadingWaitForm::Show(true);
    LoadingWaitForm::Show(true);
    m_App->StepFrames(3);
    EXPECT_TRUE(m_Overlay->ActiveSelf());
    int overlays = 0;
    for (std::size_t i = 0; i < m_Overlay->Parent()->ChildCount(); ++i) {
        overlays += m_Overlay->Parent()->Child(i)->Name() == LoadingWaitForm::AssetName ? 1 : 0;
    }
    EXPECT_EQ(overlays, 1);
    m_App->Tap({540, 960});
    EXPECT_EQ(m_Clicks, 1) << "a tap reached the screen under the waiting overlay";
    EXPECT_TRUE(engine::Screenshot::SaveFrame(PICTAVO_TEST_OUTPUT_DIR "/loading_wait_overlay.png"));

    LoadingWaitForm::Show(false);
    m_App->StepFrames(1);
    EXPECT_FALSE(m_Overlay->ActiveSelf());
    m_App->Tap({540, 960});
    EXPECT_EQ(m_Clicks, 2);
}

TEST_F(LoadingWaitFormTest, SpinnerTurnsOnTheRealClockAndResumesWhereItStopped) {
    ASSERT_EQ(LoadingWaitForm::Current()->Icons.size(), 12u);
    m_App->Time().SetTimeScale(0.0f);  // a paused game still shows a turning spinner
    LoadingWaitForm::Show(true);
    m_App->StepFrames(1, 0.05f);
    EXPECT_EQ(FrameShown(), 0);
    m_App->StepFrames(5, 0.05f);
    EXPECT_EQ(FrameShown(), 5);
    // Twelve frames make a turn; the thirteenth is the first again.
    m_App->StepFrames(7, 0.05f);
    EXPECT_EQ(FrameShown(), 0);

    LoadingWaitForm::Show(false);
    m_App->StepFrames(20, 0.05f);
    LoadingWaitForm::Show(true);
    m_App->StepFrames(1, 0.05f);
    EXPECT_EQ(FrameShown(), 1);
}

TEST_F(LoadingWaitFormTest, AWaitNobodyEndsIsHiddenAfterThirtySeconds) {
    engine::LogCapture log;
    LoadingWaitForm::Show(true);
    m_App->StepFrames(200, 0.1f);
    // A new wait gets its full time.
    LoadingWaitForm::Show(true);
    m_App->StepFrames(290, 0.1f);
    EXPECT_TRUE(LoadingWaitForm::IsShowing());
    EXPECT_FALSE(log.Contains("waiting overlay was up for 30 s"));
    m_App->StepFrames(15, 0.1f);
    EXPECT_FALSE(LoadingWaitForm::IsShowing());
    EXPECT_FALSE(m_Overlay->ActiveSelf());
    EXPECT_TRUE(log.Contains("waiting overlay was up for 30 s"));
    m_App->Tap({540, 960});
    EXPECT_EQ(m_Clicks, 1);
}

}  // namespace
}  // namespace game
