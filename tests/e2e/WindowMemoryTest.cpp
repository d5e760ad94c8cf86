// The window as a desktop player leaves it: fullscreen toggled by its key comes back on the
// next start, from the settings.

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "BootFixture.h"
#include "engine/Input.h"
#include "framework/SettingComponent.h"
#include "game/app/GameEntry.h"

namespace game {
namespace {

class WindowMemoryTest : public testing::BootFixture {
public:
    WindowMemoryTest() : BootFixture("pictavo-window") {}
    void Boot() {
        Init(std::filesystem::path(PICTAVO_CONTENT_DIR) / "resources");
        m_Game->App().StepFrames(3);
    }
    void Press(std::initializer_list<engine::Key> keys) {
        for (engine::Key k : keys) m_Game->App().Input().InjectKey(k, true);
        m_Game->App().Step();
        for (engine::Key k : keys) m_Game->App().Input().InjectKey(k, false);
        m_Game->App().Step();
    }
    // What the settings file says, once queued writes are done.
    static bool FullscreenOnDisk() {
        framework::SettingComponent& settings = GameEntry::Setting();
        settings.WaitForBackgroundSave();
        std::ifstream in(settings.FilePath(), std::ios::binary);
        return nlohmann::json::parse(in).at("values").value("Window.Fullscreen", false);
    }
};

TEST_F(WindowMemoryTest, FullscreenComesBackOnTheNextStart) {
    Boot();
    ASSERT_FALSE(m_Game->App().IsFullscreen());
    // Each switch is written at once, every time.
    for (const bool on : {true, false, true}) {
        if (on)
            Press({engine::Key::F11});
        else
            Press({engine::Key::LeftAlt, engine::Key::Return});
        EXPECT_EQ(m_Game->App().IsFullscreen(), on);
        EXPECT_EQ(FullscreenOnDisk(), on);
    }
    m_Game.reset();

    Boot();
    EXPECT_TRUE(m_Game->App().IsFullscreen());
    Press({engine::Key::RightAlt, engine::Key::Return});
    EXPECT_FALSE(m_Game->App().IsFullscreen());
    GameEntry::Setting().WaitForBackgroundSave();
    m_Game.reset();

    Boot();
    EXPECT_FALSE(m_Game->App().IsFullscreen());
}

}  // namespace
}  // namespace game
