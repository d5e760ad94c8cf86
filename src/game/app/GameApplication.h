#pragma once
// The whole game process: the engine app, the launch scene and the procedure chain, plus
// the desktop extras (screenshots of every form that opens).

#include <memory>
#include <string>

#include "game/app/GameOptions.h"

namespace engine {
class App;
}

namespace game {

class Autoplay;
class LaunchScene;

class GameApplication {
public:
    explicit GameApplication(GameOptions options);
    ~GameApplication();

    // False (logged) when the window or the resource tree is unusable.
    bool Init();
    // Runs until the game quits (or, headless, until the frame limit); the exit code.
    int Run();
    engine::App& App() { return *m_App; }
    LaunchScene& Scene() { return *m_Scene; }
    Autoplay* GetAutoplay() { return m_Autoplay.get(); }

    // Asks for a framework restart at the start of the next frame: the launch runs again in
    // this process on the same services (the stage service's RestartGameframe).
    void RequestRestart() { m_RestartRequested = true; }
    // Restarts done so far in this process.
    int RestartCount() const { return m_RestartCount; }

private:
    // Builds the launch scene and starts the procedure chain (at start and after a restart).
    void BeginRun();
    // Ends the running launch and begins the next one in the same process.
    void RestartGameframe();
    void InstallScreenshots();
    // Restores the window's place, size and fullscreen from the settings and keeps them there.
    void InstallWindowMemory();
    void StartProcedures();

    GameOptions m_Options;
    std::unique_ptr<engine::App> m_App;
    std::unique_ptr<LaunchScene> m_Scene;
    std::unique_ptr<Autoplay> m_Autoplay;
    int m_ShotIndex = 0;
    bool m_RestartRequested = false;
    int m_RestartCount = 0;
    // Whether the settings last stored the window as fullscreen.
    bool m_SavedFullscreen = false;
};

}  // namespace game
