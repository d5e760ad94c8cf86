#pragma once
// A minimal framework for game-frame tests: an event system and a settings store in a
// fresh temporary folder, wired into GameEntry. Each test process gets its own folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/FrameTime.h"
#include "framework/EventSystem.h"
#include "framework/FrameworkCore.h"
#include "framework/SettingComponent.h"
#include "game/app/GameEntry.h"
#include "game/data/QKConfigComponent.h"
#include "game/data/QKDictionaryData.h"

namespace game::testing {

class GameFrameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_Dir = std::filesystem::temp_directory_path() /
                ("pictavo-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
        m_Core.AddComponent<framework::EventSystem>();
        m_Core.AddComponent<framework::SettingComponent>(m_Dir);
        m_Core.AddComponent<QKConfigComponent>();
        GameEntryBase::SetCore(&m_Core);
        QKDictionaryData::Reset();
    }

    void TearDown() override {
        QKDictionaryData::Reset();
        GameEntryBase::ClearAll();
        std::filesystem::remove_all(m_Dir);
    }

    // Delivers queued notifications.
    void Pump() { m_Core.Update(engine::FrameTime{}); }

    framework::SettingComponent& Settings() { return GameEntry::Setting(); }
    const std::filesystem::path& Dir() const { return m_Dir; }

    framework::FrameworkCore m_Core;
    std::filesystem::path m_Dir;
};

}  // namespace game::testing
