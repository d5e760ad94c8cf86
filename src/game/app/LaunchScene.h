#pragma once
// The launch scene: the scene objects every other part finds by path ("Builtin/UI/UI Form
// Instances" …), the framework with all its components, and the entry's start-up steps —
// the accessors filled, the log sink installed, the frame rate capped at 60 and multi-touch
// off until the game proper starts.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Event.h"

namespace engine {
class App;
class Node;
}  // namespace engine

namespace framework {
class FrameworkCore;
}

namespace game {

struct LaunchOptions {
    // The shipped resource tree (read-only).
    std::filesystem::path resourceDir;
    // Settings, the download cache and logs go here.
    std::filesystem::path dataDir;
    // Folder that "{ContentDir}" in the configured server addresses stands for.
    std::string contentDir;
    // Content-server base address that replaces the configured one (empty: keep it).
    std::string contentServer;
    // Only the shipped tree (package mode): no version check and no downloads.
    bool shippedOnly = false;
    // Sets the configuration's debug flag ("IsGM").
    bool debug = false;
};

class AnalyticsBase;

class LaunchScene {
public:
    LaunchScene(engine::App& app, LaunchOptions options);
    ~LaunchScene();
    LaunchScene(const LaunchScene&) = delete;
    LaunchScene& operator=(const LaunchScene&) = delete;

    // Builds the scene and the framework and runs the entry's start-up steps.
    void Start();
    framework::FrameworkCore& Core() { return *m_Core; }
    const LaunchOptions& Options() const { return m_Options; }

    // The UI groups forms open in, with their depths.
    static constexpr const char* Groups[] = {"First", "Second", "Third", "Top"};

private:
    void BuildSceneObjects();
    void InitBuiltinComponents();
    void InitCustomComponents();
    void BuildWaitingOverlay(engine::Node& parent);

    engine::App& m_App;
    LaunchOptions m_Options;
    std::unique_ptr<framework::FrameworkCore> m_Core;
    std::unique_ptr<AnalyticsBase> m_Analytics;
    engine::Node* m_Builtin = nullptr;
    engine::ListenerId m_UpdateHook = 0;
    engine::ListenerId m_PauseListener = 0;
    engine::ListenerId m_QuitListener = 0;
};

}  // namespace game
