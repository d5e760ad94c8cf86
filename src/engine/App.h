#pragma once
// The running game: the window and renderer, the scene tree, the frame loop and the clocks.
// One frame is: OS events and input -> pointer events -> update hooks (the framework) ->
// timers -> tweens -> component Start/Update/LateUpdate -> layout -> render -> present ->
// deferred destroys. Headless apps (tests, tools) draw into an off-screen image with the
// software renderer and need no display; Step() advances a virtual clock with no wall time
// passing, so a 10-second timer costs nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Audio.h"
#include "engine/CanvasScaler.h"
#include "engine/Event.h"
#include "engine/FrameTime.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/TimerManager.h"
#include "engine/TweenManager.h"
#include "engine/UIInput.h"

namespace engine {

class Audio;
class Input;
class Time;
class TimerManager;
class TweenManager;
class UIInput;
class RenderBackend;
class RenderContext;
class SceneRenderer;

struct AppConfig {
    std::string title = "Pictavo";
    int width = 540;
    int height = 960;
    bool resizable = true;
    // No window on screen: an off-screen target and the software renderer.
    bool headless = false;
    // No SDL_mixer device (headless apps default to no audio).
    bool audio = true;
    int targetFrameRate = 60;
    // Windows present in step with the display where the driver can; frames are paced by
    // sleeping to the target frame rate either way.
    bool vsync = true;
    Color clearColor = Color::Black();  // the bars beside a letterboxed view
    // Where the window opens (screen coordinates); centred unless `placed`.
    bool placed = false;
    int x = 0;
    int y = 0;
    // The window opens covering the screen (the desktop's resolution, no mode change).
    bool fullscreen = false;
};

// Where a window is and how large it is when not covering the screen, and whether it does.
struct WindowState {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullscreen = false;
};

// The mouse cursor's look.
enum class CursorKind : std::uint8_t { Arrow, Hand };

class App {
public:
    // Frames in a row with nothing changed before a window rests, and the longest it waits
    // then before running a frame anyway (work polled by the frame loop, such as web
    // requests, is picked up at least this often).
    static constexpr int kQuietFramesBeforeRest = 3;
    static constexpr double kRestWakeSeconds = 0.1;

    explicit App(AppConfig config = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The running app, or null. There is one at a time.
    static App* Current();
    // A headless app for tests: no display, no audio device, fixed steps.
    static std::unique_ptr<App> CreateHeadless(int width = 540, int height = 960);

    // False when the window or renderer could not be created (see the log).
    bool Ok() const { return m_Ok; }
    bool IsHeadless() const { return m_Config.headless; }
    const AppConfig& Config() const { return m_Config; }

    // The scene root; it spans the whole canvas.
    Node& Root() { return *m_Root; }
    // A node by path from the root ("Builtin/UI/UICamera").
    Node* Find(const std::string& path) { return m_Root->Find(path); }

    // --- the loop --------------------------------------------------------------------------
    // Runs frames on wall time until Quit() (or `maxFrames` frames, when above 0); returns
    // the process exit code. A window rests while nothing on it changes: it waits for
    // events, timers and work finished on other threads instead of drawing frames.
    int Run(int maxFrames = 0);
    // Thread-safe: wakes a resting window so the next frame runs now (worker threads call it
    // when they hand results back to the main thread).
    static void WakeUp();
    // A thread the engine did not start calls this before it ends when it used the engine
    // (decoded a picture, woke the window): SDL keeps per-thread state, such as its last
    // error message, that only SDL's own threads give back by themselves.
    static void ReleaseThreadState();
    // True while the window loop waits instead of drawing (nothing moved for a few frames).
    bool Resting() const;
    // Frames Run() has drawn and presented, and frames it ran without drawing anything new.
    long long FramesPresented() const { return m_FramesPresented; }
    long long FramesSkipped() const { return m_FramesSkipped; }
    // Stepped frames decide as a window does: each frame is fingerprinted, and once nothing
    // has changed for a few frames one that looks like the last is not drawn (counted as
    // skipped, Resting() turns true). Tests watch on a virtual clock whether a screen left
    // alone lets its window rest.
    void SetSkipUnchangedFrames(bool on);
    void Quit();
    bool QuitRequested() const { return m_QuitRequested; }
    // One frame that lasted `dt` seconds (virtual clock).
    void Step(float dt = 1.0f / 60.0f);
    void StepFrames(int frames, float dt = 1.0f / 60.0f);
    // Steps frames of `dt` until `seconds` of virtual time have passed.
    void StepSeconds(float seconds, float dt = 1.0f / 60.0f);
    int TargetFrameRate() const { return m_TargetFrameRate; }
    // 0 or less: uncapped.
    void SetTargetFrameRate(int fps) { m_TargetFrameRate = fps; }

    // --- subsystems ------------------------------------------------------------------------
    engine::Time& Time() { return *m_Time; }
    engine::Input& Input() { return *m_Input; }
    engine::UIInput& Pointers() { return *m_UIInput; }
    TimerManager& Timers() { return *m_Timers; }
    TweenManager& Tweens() { return *m_Tweens; }
    engine::Audio& Audio() { return *m_Audio; }

    // The framework's per-frame work; hooks run by ascending order, then adding order.
    ListenerId AddUpdateHook(std::function<void(const FrameTime&)> hook, int order = 0);
    void RemoveUpdateHook(ListenerId id);
    // Runs after rendering each frame (before present), e.g. to capture frames.
    ListenerId AddPostRenderHook(std::function<void()> hook);
    void RemovePostRenderHook(ListenerId id);

    // --- application state -----------------------------------------------------------------
    // true when the app goes to the background (minimised, focus lost), false on return.
    Event<bool> OnApplicationPause;
    Event<bool> OnApplicationFocus;
    // Once, when the app is about to close (window closed or Quit()).
    Event<> OnApplicationQuit;
    // New window size in pixels.
    Event<int, int> OnScreenResized;
    bool IsPaused() const { return m_Paused; }
    // Tests and platforms drive these the way window events do.
    void SimulatePause(bool paused);

    // Pauses every sound at once (the app in the background, an ad on screen).
    void SetAudioPaused(bool paused);
    bool AudioPaused() const { return m_AudioPaused; }

    // --- screen ----------------------------------------------------------------------------
    const CanvasScaler& Scaler() const { return m_Scaler; }
    Vec2 ScreenSize() const { return m_Scaler.ScreenSize(); }
    Vec2 CanvasSize() const { return m_Scaler.CanvasSize(); }
    Vec2 ScreenToCanvas(Vec2 screen) const { return m_Scaler.ScreenToCanvas(screen); }
    Vec2 CanvasToScreen(Vec2 canvas) const { return m_Scaler.CanvasToScreen(canvas); }
    // Resizes the window (or the off-screen target when headless).
    void SetWindowSize(int width, int height);
    // F11 and Alt+Enter toggle this (the engine reads the keys each frame). Headless apps
    // keep the flag only.
    bool IsFullscreen() const { return m_Fullscreen; }
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!m_Fullscreen); }
    // The window's place and its size when not fullscreen (logical pixels), to be restored.
    WindowState GetWindowState() const;
    // Puts the window back where a WindowState found it.
    void RestoreWindowState(const WindowState& state);
    // After the window moved, was resized or went fullscreen or back.
    Event<> OnWindowStateChanged;
    // The cursor the pointer shows: a hand over something that takes a click.
    CursorKind Cursor() const { return m_Cursor; }
    void SetClearColor(Color c) { m_Config.clearColor = c; }

    // --- test helpers ----------------------------------------------------------------------
    // Presses and releases at a canvas point, stepping the two frames that takes.
    void Tap(Vec2 canvasPoint, int pointerId = 0);
    // Presses at `from`, moves to `to` over `steps` frames and releases, stepping frames.
    void Drag(Vec2 canvasFrom, Vec2 canvasTo, int steps = 8, int pointerId = 0);

    // --- device services -------------------------------------------------------------------
    static bool OpenURL(const std::string& url);
    // The user's preferred locales, most preferred first ("zh_CN", "en"...).
    static std::vector<std::string> PreferredLocales();
    static int SystemRamMB();

    // --- rendering (engine internal) -------------------------------------------------------
    // Lays out and draws the scene into the current target.
    void RenderScene();
    RenderBackend& Backend() { return *m_Backend; }
    RenderContext& Context() { return *m_Context; }
    // Frames drawn so far, and renderer calls of the last frame.
    int LastFrameDrawCalls() const { return m_LastDrawCalls; }
    // Queues a node for teardown at the end of the frame (Node::Destroy does this).
    void QueueDestroy(Node* node);
    void QueueComponentCleanup(Node* node);
    // A node is being deleted: drop it from the queues.
    void ForgetNode(Node* node);
    // Registers a component for Start/Update/LateUpdate (Node does this on activation).
    void RegisterComponent(Component* c);
    void UnregisterComponent(Component* c);

private:
    void Frame(double realDt, bool stepped);
    // Draws and presents the frame, or (while resting) only when it differs from the last.
    void Present(bool inputSeen);
    // Waits for an event, a due timer or a wake-up, at most kRestWakeSeconds.
    void WaitWhileResting();
    // Returns the number of OS events handled.
    int PumpEvents();
    void HandleEvent(const void* sdlEvent);
    bool CreateRenderer();
    void DestroyRenderer();
    Vec2 WindowPointToScreen(float x, float y) const;
    int FingerSlot(std::int64_t sdlFinger, bool create);
    void ApplyScreenSize(int width, int height);
    void UpdateComponents(const FrameTime& t);
    void Layout();
    void FlushDestroyed();
    void Sleep(double seconds);
    void ReadWindowKeys();
    // A window that is neither fullscreen nor on its way there (its place and size are the
    // ones to remember).
    bool WindowedNow() const;
    // Window managers differ on whether a requested place is the window's or its frame's:
    // a restored window is checked when it has moved and nudged back onto its place.
    void SettlePlace();
    void UpdateCursor();

    AppConfig m_Config;
    bool m_Ok = false;
    bool m_QuitRequested = false;
    bool m_QuitNotified = false;
    bool m_Paused = false;
    bool m_AudioPaused = false;
    int m_TargetFrameRate = 60;
    int m_LastDrawCalls = 0;
    // Set by Run(): frames are fingerprinted and one that looks like the last is not drawn.
    bool m_SkipUnchanged = false;
    bool m_SkipUnchangedSteps = false;  // the same for stepped frames
    bool m_ForceDraw = false;  // the window needs a redraw (exposed, resized)
    int m_QuietFrames = 0;     // frames in a row with no input and nothing changed
    std::uint64_t m_LastSignature = 0;
    long long m_FramesPresented = 0;
    long long m_FramesSkipped = 0;
    bool m_Fullscreen = false;
    WindowState m_Windowed;  // the last place and size outside fullscreen
    struct Placing {
        int x = 0, y = 0;  // where the restored window belongs
        int tries = 0;
        double until = 0.0;  // real time: a later move is the player's
    };
    static constexpr int kPlaceTries = 3;
    static constexpr int kPlaceSlip = 96;  // pixels: the most a frame can shift a window
    static constexpr double kPlaceSeconds = 3.0;
    Placing m_Placing;
    CursorKind m_Cursor = CursorKind::Arrow;
    void* m_HandCursor = nullptr;  // SDL_Cursor

    void* m_Window = nullptr;    // SDL_Window, none when headless
    void* m_Renderer = nullptr;  // SDL_Renderer
    void* m_Surface = nullptr;   // SDL_Surface the headless renderer draws into
    bool m_SdlVideoOwned = false;
    bool m_PauseAudioHeld = false;  // audio paused because the app is in the background
    std::vector<std::pair<std::int64_t, int>> m_FingerIds;  // SDL finger -> finger id
    CanvasScaler m_Scaler;
    std::unique_ptr<RenderBackend> m_Backend;
    std::unique_ptr<RenderContext> m_Context;
    std::unique_ptr<SceneRenderer> m_SceneRenderer;
    std::unique_ptr<engine::Time> m_Time;
    std::unique_ptr<engine::Input> m_Input;
    std::unique_ptr<engine::UIInput> m_UIInput;
    std::unique_ptr<TimerManager> m_Timers;
    std::unique_ptr<TweenManager> m_Tweens;
    std::unique_ptr<engine::Audio> m_Audio;
    std::unique_ptr<Node> m_Root;

    struct Hook {
        ListenerId id;
        int order;
        std::function<void(const FrameTime&)> fn;
    };
    std::vector<Hook> m_UpdateHooks;
    Event<> m_PostRender;
    ListenerId m_NextHookId = 0;

    std::vector<Component*> m_Components;
    bool m_ComponentsDirty = false;
    std::vector<Node*> m_DestroyQueue;
    std::vector<Node*> m_DestroyWork;
    std::vector<Node*> m_ComponentCleanup;
};

}  // namespace engine
