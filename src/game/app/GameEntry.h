#pragma once
// The game's entry: the framework accessors of GameEntryBase plus the game's own
// components (built-in data, the analytics front object) and the
// process-level pause and quit listeners.

#include "engine/Event.h"
#include "game/app/GameEntryBase.h"

namespace game {

class AnalyticsBase;
class BuiltinDataComponent;
class BuiltinDataComponentGame;
class PlatformComponent;

class GameEntry : public GameEntryBase {
public:
    // Invoked with true when the application goes to the background, false when it returns.
    static engine::Event<bool>& OnPauseAction() { return s_OnPauseAction; }
    static engine::Event<>& OnQuitAction() { return s_OnQuitAction; }

    static PlatformComponent& GamePlatform();
    static BuiltinDataComponent& BuiltinData();
    static BuiltinDataComponentGame& BuiltinDataGame();
    static bool HasBuiltinData() { return s_BuiltinData != nullptr; }
    static AnalyticsBase* Analytics() { return s_Analytics; }
    static engine::RectTransform* UIRootRectTransform() { return s_UIRootRectTransform; }
    static engine::Node* ScreenshotRoot() { return s_ScreenshotRoot; }

    static void SetGamePlatform(PlatformComponent* platform) { s_GamePlatform = platform; }
    static void SetBuiltinData(BuiltinDataComponent* data) { s_BuiltinData = data; }
    static void SetBuiltinDataGame(BuiltinDataComponentGame* data) { s_BuiltinDataGame = data; }
    static void SetAnalytics(AnalyticsBase* analytics) { s_Analytics = analytics; }
    static void SetUIRootRectTransform(engine::RectTransform* rect) { s_UIRootRectTransform = rect; }
    static void SetScreenshotRoot(engine::Node* node) { s_ScreenshotRoot = node; }

    // The application paused or resumed: all audio pauses with it, then the listeners run.
    static void OnApplicationPause(bool paused);
    // The application quits: the listeners run, then the quit time is recorded.
    static void OnApplicationQuit();

private:
    static inline engine::Event<bool> s_OnPauseAction;
    static inline engine::Event<> s_OnQuitAction;
    static inline PlatformComponent* s_GamePlatform = nullptr;
    static inline BuiltinDataComponent* s_BuiltinData = nullptr;
    static inline BuiltinDataComponentGame* s_BuiltinDataGame = nullptr;
    static inline AnalyticsBase* s_Analytics = nullptr;
    static inline engine::RectTransform* s_UIRootRectTransform = nullptr;
    static inline engine::Node* s_ScreenshotRoot = nullptr;
};

}  // namespace game
