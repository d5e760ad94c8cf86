#pragma once
// Boots the real game headless in a fresh temporary folder (data/ inside it) and steps it
// until a condition holds. Assets load and requests run on other threads, so the number of
// frames that takes depends on the machine: StepUntil waits up to 20 s of wall time.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/App.h"
#include "game/app/GameApplication.h"
#include "HangGuard.h"

namespace game::testing {

class BootFixture : public ::testing::Test {
public:
    // `prefix` names the temporary folder of each test.
    explicit BootFixture(std::string prefix) : m_Prefix(std::move(prefix)) {}

    void SetUp() override {
        m_Dir = std::filesystem::temp_directory_path() /
                (m_Prefix + "-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir / "data");
        std::filesystem::create_directories(PICTAVO_TEST_OUTPUT_DIR);
    }

    void TearDown() override {
        m_Game.reset();
        std::filesystem::remove_all(m_Dir);
    }

    // Builds the game on `resourceDir`; nothing has run yet.
    void Init(const std::filesystem::path& resourceDir, bool shippedOnly = false) {
        GameOptions options;
        options.headless = true;
        options.shippedOnly = shippedOnly;
        options.dataDir = m_Dir / "data";
        options.resourceDir = resourceDir;
        options.contentDir = PICTAVO_CONTENT_DIR;
        m_Game = std::make_unique<GameApplication>(options);
        ASSERT_TRUE(m_Game->Init());
    }

    bool StepUntil(const std::function<bool()>& done) {
        const auto deadline = pictavo_testing::HangDeadline(std::chrono::seconds(60));
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            m_Game->App().Step();
        }
        return true;
    }

    std::string m_Prefix;
    std::filesystem::path m_Dir;
    std::unique_ptr<GameApplication> m_Game;
};

}  // namespace game::testing
