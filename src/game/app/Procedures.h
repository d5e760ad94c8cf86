#pragma once
// The launch chain: launch → splash → version check (package mode goes straight on) →
// resource update → preload → main. Each procedure moves the machine on by itself; the
// version check and the resource update have files of their own.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/EventHandlerKey.h"
#include "game/app/ProcedureBase.h"

namespace game {

// Language, sound settings, the built-in build record and default dictionary.
class ProcedureLaunch : public ProcedureBase {
public:
    void OnEnter(ProcedureOwner& owner) override;
    void OnUpdate(ProcedureOwner& owner, float elapseSeconds, float realElapseSeconds) override;

    // The language chosen at start (stored back under "Setting.Language").
    static void InitLanguageSettings();
    static void InitSoundSettings();
};

class ProcedureSplash : public ProcedureBase {
public:
    void OnUpdate(ProcedureOwner& owner, float elapseSeconds, float realElapseSeconds) override;
};

// Loads the nine start-up tables, the "Default" dictionary and the fonts, and initialises
// the services; goes on once every load has finished.
class ProcedurePreload : public ProcedureBase {
public:
    void OnEnter(ProcedureOwner& owner) override;
    void OnUpdate(ProcedureOwner& owner, float elapseSeconds, float realElapseSeconds) override;
    void OnLeave(ProcedureOwner& owner, bool isShutdown) override;

    // Entries still loading (tests and the loading screen).
    int PendingCount() const;
    bool Failed() const { return m_Failed; }

    // Seconds of real time the loads may take before the player is told they are stuck.
    static constexpr float LoadTimeout = 60.0f;

    // The built-in prompt of a start-up file that could not be loaded; its button runs
    // `retry` a second after the press.
    static void ShowLoadFailurePrompt(std::function<void()> retry);

    // The services' start-up, in order; the game adds its services here.
    static std::vector<std::function<void()>>& ServiceInitializers();
    // Runs once every load finished, before the main procedure (the theme lists).
    static std::function<void()>& OnFinished();

private:
    void Subscribe();
    void Unsubscribe();
    void PreloadResources();
    void LoadFont(const std::string& fontName);
    // Tells the player that start-up files failed or never finished; the prompt's button
    // loads the unfinished ones again.
    void ReportFailure(const std::string& why);
    void RetryUnfinished();

    std::map<std::string, bool> m_LoadedFlag;
    // How to load each entry again, by its key in m_LoadedFlag.
    std::map<std::string, std::function<void()>> m_Reload;
    float m_LoadingSeconds = 0.0f;
    bool m_Reported = false;
    bool m_Subscribed = false;
    bool m_Failed = false;
};

// The game proper: entered once per start; only the first entry starts the game. The
// background version check joins it with the version server.
class ProcedureMain : public ProcedureBase {
public:
    // Seconds between two background version checks of a game started offline.
    static constexpr float CheckUrlInterval = 10.0f;
    // Seconds between two passes that let go of the atlases nothing shows any more.
    static constexpr float ReleaseAtlasInterval = 2.0f;

    void OnEnter(ProcedureOwner& owner) override;
    // Every 2 s: atlases no image uses any more are let go. Every 10 s: a game that started
    // on the built-in version record asks the version server again once the device is online.
    void OnUpdate(ProcedureOwner& owner, float elapseSeconds, float realElapseSeconds) override;

    // What the first entry starts (the home screen or the first stage); the game sets it.
    static std::function<void()>& StartGame();

private:
    ProcedureOwner* m_procedureOwner = nullptr;
    bool m_GotoMenu = false;
    float m_CheckUrlTime = 0.0f;
    float m_ReleaseAtlasTime = 0.0f;
};

}  // namespace game
