#pragma once
// A small running channel for network tests: a headless app (virtual clock), the event
// system, a web-request manager with a short timeout, the configuration, the game clock
// driven by the app's clock, and the channel's services emptied before and after.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "engine/App.h"
#include "framework/EventSystem.h"
#include "framework/FrameworkCore.h"
#include "framework/WebRequestComponent.h"
#include "game/app/GameEntryBase.h"
#include "game/data/QKConfigComponent.h"
#include "game/resources/CheckNetService.h"
#include "game/resources/CommandDelegate.h"
#include "game/resources/CommandService.h"
#include "game/resources/NetService.h"
#include "game/util/QKTimeUtils.h"
#include "HangGuard.h"

namespace game::testing {

// A port of 127.0.0.1 that nothing listens on: connections to it are refused.
inline int RefusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// Empties the channel's services (they live for the process).
inline void ResetChannel() {
    CheckNetService::Instance().StopCheckNet();
    CommandService::Instance().DoDestroy();
    NetService::Instance().DoDestroy();
}

class NetworkFixture : public ::testing::Test {
protected:
    static constexpr std::int64_t kStartUtcMillis = 1'710'072'000'000;
    static constexpr float kTimeoutSeconds = 2.0f;

    void SetUp() override {
        m_App = engine::App::CreateHeadless();
        engine::App* app = m_App.get();
        QKTimeUtils::SetSources([] { return kStartUtcMillis; },
                                [app] { return app->Time().UnscaledTime(); });
        auto& events = m_Core.AddComponent<framework::EventSystem>();
        m_Web = &m_Core.AddComponent<framework::WebRequestComponent>(events);
        m_Web->SetTimeout(kTimeoutSeconds);
        m_Config = &m_Core.AddComponent<QKConfigComponent>();
        GameEntryBase::SetApp(app);
        GameEntryBase::SetCore(&m_Core);
        m_Hook = app->AddUpdateHook([this](const engine::FrameTime& t) { m_Core.Update(t); });
        m_SavedDelegate = CommandDelegate::Delegate;
        ResetChannel();
    }

    void TearDown() override {
        ResetChannel();
        CommandDelegate::Delegate = m_SavedDelegate;
        m_App->RemoveUpdateHook(m_Hook);
        GameEntryBase::ClearAll();
        m_Web->RemoveAllWebRequests();
        m_App.reset();
        QKTimeUtils::ResetSources();
    }

    // Steps 1/60 s frames until `done` holds, for at most a few seconds of wall time (the
    // loopback server answers in real time).
    bool PumpUntil(const std::function<bool()>& done) {
        const auto deadline = pictavo_testing::HangDeadline(std::chrono::seconds(10));
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            m_App->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::unique_ptr<engine::App> m_App;
    framework::FrameworkCore m_Core;
    framework::WebRequestComponent* m_Web = nullptr;
    QKConfigComponent* m_Config = nullptr;
    engine::ListenerId m_Hook = 0;
    CommandDelegate* m_SavedDelegate = nullptr;
};

}  // namespace game::testing
