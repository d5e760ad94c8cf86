// The window loop on wall time: a frame that looks like the last is not drawn again, a
// window with nothing moving rests until an event or a timer is due, moving content is
// drawn every frame, and without a display the app runs headless instead of opening a
// window nobody sees. The window tests run on a virtual X server and are skipped without
// one.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HangGuard.h"
#include "core_support.h"
#include "engine/RenderBackend.h"
#include "engine/Texture.h"
#include "engine/TimerManager.h"
#include "xvfb/VirtualDisplay.h"

namespace {

using coretest::ColorQuad;
using engine::Color;

// Moves its node by a pixel every frame, like any animation.
class Drift : public engine::Component {
public:
    void Update(const engine::FrameTime&) override {
        const engine::Vec2 p = Transform().AnchoredPosition();
        Transform().SetAnchoredPosition({p.x + 1.0f, p.y});
    }
};

// Draws a texture over its rectangle.
class TexturedQuad : public engine::Component {
public:
    explicit TexturedQuad(engine::Texture t) : texture(std::move(t)) {}
    void Draw(engine::RenderContext& ctx) override {
        ctx.DrawQuad(texture, Transform().GetRect(), engine::Rect{0, 0, 1, 1}, Color::White());
    }
    engine::Texture texture;
};

class FrameSignature : public coretest::AppFixture {
protected:
    std::uint64_t Signature() {
        app->Backend().BeginSignature(true);
        app->RenderScene();
        return app->Backend().EndSignature();
    }
};

// Whatever changes the picture changes the fingerprint; drawing the same scene again does
// not.
TEST_F(FrameSignature, ChangesWithWhatTheFrameShows) {
    engine::Node* box = AddBox(canvasNode, "box", {0, 0}, {200, 200}, Color(1, 0, 0));
    engine::PixelBuffer px(4, 4);
    px.Fill(Color(0, 1, 0));
    engine::Texture texture = engine::Texture::FromPixels(px);
    engine::Node* pic = canvasNode->CreateChild("pic");
    pic->Transform().SetSizeDelta({100, 100});
    pic->AddComponent<TexturedQuad>(texture);
    app->StepFrames(2);
    const std::uint64_t first = Signature();
    EXPECT_EQ(Signature(), first) << "the same frame twice";
    app->Step();
    EXPECT_EQ(Signature(), first) << "a frame where nothing changed";

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"a node moved",
         [&] {
             box->Transform().SetAnchoredPosition({0.5f, 0});
         }},
        {"a colour changed", [&] { box->GetComponent<ColorQuad>()->color = Color(1, 0, 0.1f); }},
        {"a texture's pixels changed",
         [&] {
             px.Fill(Color(0, 0, 1));
             texture.Update(px);
         }},
        {"the clear colour changed", [&] { app->SetClearColor(Color(0.2f, 0.2f, 0.2f)); }},
        {"a node was hidden", [&] { pic->SetActive(false); }},
    };
    std::uint64_t last = first;
    for (const Change& c : changes) {
        c.apply();
        app->Step();
        const std::uint64_t now = Signature();
        EXPECT_NE(now, last) << c.what;
        last = now;
    }
    EXPECT_EQ(Signature(), last);
}

TEST(NoDisplay, RunsHeadlessAndHonoursTheFrameLimit) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    engine::LogCapture capture;
    engine::AppConfig config;
    config.audio = false;
    config.width = 120;
    config.height = 200;
    engine::App app(config);
    ASSERT_TRUE(app.Ok());
    EXPECT_TRUE(app.IsHeadless()) << "a window on a driver without a display is invisible";
    EXPECT_TRUE(capture.Contains("no display available"));
    EXPECT_EQ(app.Run(5), 0);
    EXPECT_EQ(app.Time().FrameCount(), 5u);
    EXPECT_EQ(app.ScreenSize(), (engine::Vec2{120, 200}));
}

// The virtual display takes the number Xvfb reports, even when it comes in pieces (Xvfb
// writes the newline on its own, and a loaded machine reads in between); a server that
// ends without reporting one leaves the display empty. A stand-in Xvfb on the PATH plays
// both.
TEST(VirtualDisplay, TakesTheReportedNumberOnlyWhenComplete) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("pictavo_fake_xvfb_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
    struct Case {
        const char* what;
        const char* reply;  // shell run with the display's descriptor as $fd
        const char* display;
    };
    const Case cases[] = {
        {"number, then the newline later", "printf 7 >&$fd; sleep 0.3; printf '\\n' >&$fd", ":7"},
        {"number and newline at once", "printf '12\\n' >&$fd", ":12"},
        {"ends without a newline", "printf 3 >&$fd; exit 1", ""},
        {"ends without a word", "exit 1", ""},
    };
    for (const Case& c : cases) {
        {
            std::ofstream script(dir / "Xvfb");
            script << "#!/bin/sh\nfd=$2\neval \"" << c.reply << "\"\nexec sleep 30\n";
        }
        std::filesystem::permissions(dir / "Xvfb", std::filesystem::perms::owner_all);
        xvfb::VirtualDisplay display;
        EXPECT_EQ(display.Display(), c.display) << c.what;
    }
    ::setenv("PATH", oldPath.c_str(), 1);
    std::filesystem::remove_all(dir);
}

// The window's OpenGL driver is loaded when the window opens and unloaded when it closes,
// taking with it the only pointers to what it keeps for the life of the process; the leak
// checker that runs at exit would count those blocks as leaks of ours. Every library loaded
// while the window is open is kept until the process ends instead.
void KeepLoadedLibraries() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
                static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
            }
            return 0;
        },
        &names);
    for (const std::string& name : names) {
        // RTLD_NOLOAD only finds a library already loaded; RTLD_NODELETE then pins it.
        if (void* handle = ::dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) {
            ::dlclose(handle);
        }
    }
}

class WindowLoop : public ::testing::Test {
protected:
    void SetUp() override {
        if (m_Display.Display().empty()) GTEST_SKIP() << m_Display.Error();
        ::setenv("DISPLAY", m_Display.Display().c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        engine::AppConfig config;
        config.audio = false;
        config.width = 180;
        config.height = 320;
        app = std::make_unique<engine::App>(config);
        ASSERT_TRUE(app->Ok());
        ASSERT_FALSE(app->IsHeadless());
        KeepLoadedLibraries();
        engine::Node* canvasNode = app->Root().CreateChild("Canvas");
        canvasNode->AddComponent<engine::Canvas>();
        box = canvasNode->CreateChild("box");
        box->Transform().SetSizeDelta({300, 300});
        box->AddComponent<ColorQuad>(Color(0.9f, 0.5f, 0.1f));
    }
    void TearDown() override { app.reset(); }

    xvfb::VirtualDisplay m_Display;
    std::unique_ptr<engine::App> app;
    engine::Node* box = nullptr;
};

// A still window rests between frames yet runs its timers: the loop waits for the next one
// instead of drawing 60 identical frames a second. The window must first have come to
// rest, which takes a few drawn frames: under an emulator those take tenths of a second
// each, so the timers move out with the hang guards' scale.
TEST_F(WindowLoop, StillWindowRestsAndStillRunsTimers) {
    const double scale = pictavo_testing::WallClockScale();
    bool fired = false;
    bool restingWhenFired = false;
    app->Timers().Once(
        0.4 * scale,
        [&] {
            fired = true;
            restingWhenFired = app->Resting();
        },
        engine::TimerManager::Clock::Real);
    app->Timers().Once(
        0.8 * scale, [&] { app->Quit(); }, engine::TimerManager::Clock::Real);
    EXPECT_EQ(app->Run(), 0);
    EXPECT_TRUE(fired);
    EXPECT_TRUE(restingWhenFired) << "nothing moved, so the loop was waiting for the timer";
    EXPECT_GT(app->FramesSkipped(), 0);
    // 0.8 s at 60 frames a second would be 48 frames drawn.
    EXPECT_LT(app->FramesPresented(), 20);
}

// Content that moves is drawn on every frame; wake-ups from worker threads are folded into
// one, so a burst of them does not keep a still window drawing.
TEST_F(WindowLoop, MovingContentIsDrawnEveryFrameAndWakeUpsDoNotSpinTheLoop) {
    Drift* drift = box->AddComponent<Drift>();
    EXPECT_EQ(app->Run(12), 0);
    EXPECT_EQ(app->FramesPresented(), 12);
    EXPECT_EQ(app->FramesSkipped(), 0);

    drift->SetEnabled(false);
    int frames = 0;
    app->AddUpdateHook([&](const engine::FrameTime&) { ++frames; });
    std::thread worker([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        for (int i = 0; i < 1000; ++i) engine::App::WakeUp();  // one wake-up is queued
    });
    app->Timers().Once(
        0.6, [&] { app->Quit(); }, engine::TimerManager::Clock::Real);
    EXPECT_EQ(app->Run(), 0);
    worker.join();
    EXPECT_GT(app->FramesSkipped(), 0);
    EXPECT_LT(frames, 30) << "a resting loop runs a few frames, not 36";
}

}  // namespace
