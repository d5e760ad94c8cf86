/*
 * Owns the one running application: it opens a window or an off-screen image, turns SDL events
 * into input, and advances and draws the scene. Run paces frames by the clock and Step drives them
 * by hand, but both go through Frame, which takes events, input, hooks, timers, tweens, audio and
 * components in that order, then draws and finally deletes destroyed nodes. When unchanged frames
 * may be skipped, m_ForceDraw, m_QuietFrames and the last picture's signature decide together
 * whether a frame is drawn and whether the loop may sleep until an event or a timer. The
 * constructor and destructor follow a strict order, because the renderer, the scene and the
 * managers use one another.
 */
#include "engine/App.h"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <cstdlib>

#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/RenderBackend.h"
#include "engine/RenderContext.h"
#include "engine/SceneRenderer.h"
#include "engine/Time.h"
#include "engine/TimerManager.h"
#include "engine/TweenManager.h"
#include "engine/UIInput.h"

namespace engine {
namespace {

// Set by the first App constructed and cleared by that same one's destructor. An App made while
// another runs leaves it alone, which is how the destructor tells the two apart.
App* g_Current = nullptr;

SDL_Window* AsWindow(void* p) {
    return static_cast<SDL_Window*>(p);
}
SDL_Renderer* AsRenderer(void* p) {
    return static_cast<SDL_Renderer*>(p);
}

// Folds several SDL keys into one engine key: the Android back button counts as Escape, keypad
// Enter as Return, and the unshifted equals key as Plus. A key with no entry becomes Key::Unknown.
Key MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_a:
            return Key::A;
        case SDLK_c:
            return Key::C;
        case SDLK_v:
            return Key::V;
        case SDLK_x:
            return Key::X;
        case SDLK_z:
            return Key::Z;
        case SDLK_h:
            return Key::H;
        case SDLK_PLUS:
        case SDLK_EQUALS:
        case SDLK_KP_PLUS:
            return Key::Plus;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return Key::Minus;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        default:
            break;
    }
    if (k >= SDLK_F1 && k <= SDLK_F12) {
        // Both enums are taken to number F1 to F12 without gaps: SDLK_F3 - SDLK_F1 is 2, which
        // gives Key::F1 + 2. Inserting a value inside that range of Key would shift the mapping.
        return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    }
    return Key::Unknown;
}

}  // namespace

App* App::Current() {
    return g_Current;
}

// Returns an object even when the off-screen renderer could not be made; the failure is logged,
// after which Run returns 1 and Step does nothing.
std::unique_ptr<App> App::CreateHeadless(int width, int height) {
    AppConfig config;
    config.width = width;
    config.height = height;
    config.headless = true;
    config.audio = false;
    return std::make_unique<App>(config);
}

namespace {

// Pictures, atlas pages and resampled images are megabytes each and come and go with the
// screens. glibc serves them from its heaps once a large block has been freed (its mmap
// threshold then rises to that block's size), and a heap gives memory back only from its
// top: after a few stages the process keeps tens of megabytes of freed image memory.
// A fixed threshold keeps every block of a megabyte or more in its own mapping, which goes
// back to the system when the block is freed.
void KeepLargeBlocksOutOfTheHeap() {
#if defined(__GLIBC__)
    // The static initialiser runs once per process, however many Apps are made. 1 << 20 is
    // 1,048,576 bytes, and setting the threshold by hand also stops glibc from adjusting it on its
    // own.
    static const bool done = [] { return mallopt(M_MMAP_THRESHOLD, 1 << 20) == 1; }();
    (void)done;
#endif
}

}  // namespace

// A second App stops after logging the error, before any of its managers exist. For the one that
// goes on, the scaler and the root node must be ready before CreateRenderer, because that ends in
// ApplyScreenSize, which uses both.
App::App(AppConfig config) : m_Config(std::move(config)) {
    KeepLargeBlocksOutOfTheHeap();
    m_TargetFrameRate = m_Config.targetFrameRate;
    if (g_Current) {
        Log::Error("App: another app is already running; only one may exist at a time");
        return;
    }
    g_Current = this;
    m_Time = std::make_unique<engine::Time>();
    m_Input = std::make_unique<engine::Input>();
    m_UIInput = std::make_unique<engine::UIInput>();
    m_Timers = std::make_unique<TimerManager>();
    m_Tweens = std::make_unique<TweenManager>();
    m_Audio = std::make_unique<engine::Audio>();
    // The Audio object exists even with sound turned off, so Frame and the pause code call it
    // without a null check.
    if (!m_Config.audio) m_Audio->DisableDevice();
    m_SceneRenderer = std::make_unique<SceneRenderer>();
    m_Components.reserve(1024);
    m_DestroyQueue.reserve(64);
    m_DestroyWork.reserve(64);
    m_Scaler.SetScreenSize(m_Config.width, m_Config.height);
    m_Root = std::make_unique<Node>("Root");
    m_Root->Transform().Stretch();
    // m_Windowed keeps the place and size of the ordinary window, also while the app is
    // fullscreen; the fullscreen flag is kept apart in m_Fullscreen.
    m_Windowed = {m_Config.x, m_Config.y, m_Config.width, m_Config.height, false};
    m_Fullscreen = m_Config.fullscreen;
    m_Ok = CreateRenderer();
    // A centred window gets its position from SDL, so the real one is read back in place of the
    // configured numbers.
    if (m_Ok && m_Window) {
        int x = 0, y = 0;
        SDL_GetWindowPosition(AsWindow(m_Window), &x, &y);
        m_Windowed.x = x;
        m_Windowed.y = y;
    }
}

App::~App() {
    // An App that was refused by the constructor owns no managers and must not clear the pointer
    // to the running one.
    if (g_Current != this) return;
    // Run may have raised the quit event already; the flag keeps listeners from hearing it twice.
    if (!m_QuitNotified) {
        m_QuitNotified = true;
        OnApplicationQuit.Invoke();
    }
    m_UIInput->Reset();
    // The scene goes first: components may still reach the app's managers in OnDestroy.
    m_Root.reset();
    // Runs while tweens, timers and audio still exist, since OnDestroy handlers called from here
    // may use them.
    FlushDestroyed();
    m_Tweens.reset();
    m_Timers.reset();
    m_Audio.reset();
    // The renderer draws into the window, so it has to go before the window does.
    DestroyRenderer();
    if (m_Window) SDL_DestroyWindow(AsWindow(m_Window));
    m_Window = nullptr;
    if (m_HandCursor) SDL_FreeCursor(static_cast<SDL_Cursor*>(m_HandCursor));
    m_HandCursor = nullptr;
    // Only shuts down what CreateRenderer started; a headless app leaves SDL's video state as it
    // found it.
    if (m_SdlVideoOwned) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    g_Current = nullptr;
}

// Makes the renderer with its backend and context, and the window too if there is none yet. It
// runs again when a headless app changes size, so DestroyRenderer must have released the earlier
// set first. On failure it logs the reason and returns false.
bool App::CreateRenderer() {
    SDL_Renderer* renderer = nullptr;
    if (m_Config.headless) {
        // An off-screen image and the software renderer: no display or video driver needed.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, m_Config.width, m_Config.height,
                                                              32, SDL_PIXELFORMAT_RGBA32);
        if (!surface) {
            Log::Error(std::string("App: cannot create the off-screen image: ") + SDL_GetError());
            return false;
        }
        // The software renderer draws into the surface but does not own it. The surface is
        // therefore freed here on failure, and otherwise kept in m_Surface until the renderer is
        // gone.
        renderer = SDL_CreateSoftwareRenderer(surface);
        if (!renderer) {
            Log::Error(std::string("App: cannot create the software renderer: ") + SDL_GetError());
            SDL_FreeSurface(surface);
            return false;
        }
        m_Surface = surface;
    } else {
        if (!m_Window) {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
                Log::Error(std::string("App: cannot start SDL video: ") + SDL_GetError());
                return false;
            }
            m_SdlVideoOwned = true;
            // Without a display SDL falls back to drivers whose windows nobody sees; a
            // window there would only burn a core, so the app runs headless instead.
            const char* driver = SDL_GetCurrentVideoDriver();
            const std::string name = driver ? driver : "";
            if (name == "offscreen" || name == "dummy") {
                Log::Warning("App: no display available (video driver '" + name +
                             "'): running headless, without a window. Pass --headless to "
                             "ask for this, or set DISPLAY to show the game.");
                SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
                m_SdlVideoOwned = false;
                // With the flag set, the repeated call takes the off-screen branch, so the
                // recursion is one level deep. Later code that asks for headless then sees the
                // truth as well.
                m_Config.headless = true;
                return CreateRenderer();
            }
            // SDL reads the scale quality when a texture is created, so it is set before any
            // exist; "1" asks for linear filtering. The touch hint stops SDL from making mouse
            // events out of touches, which would report one finger as two pointers.
            SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
            SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
            // High-DPI displays draw at native pixels: the renderer's output (drawable) size
            // is the screen size the canvas scales into.
            Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
            if (m_Config.resizable) flags |= SDL_WINDOW_RESIZABLE;
            if (m_Config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            const int x = m_Config.placed ? m_Config.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
            const int y = m_Config.placed ? m_Config.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
            m_Window = SDL_CreateWindow(m_Config.title.c_str(), x, y, m_Config.width,
                                        m_Config.height, flags);
            if (!m_Window) {
                Log::Error(std::string("App: cannot create the window: ") + SDL_GetError());
                return false;
            }
        }
        Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
        if (m_Config.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
        renderer = SDL_CreateRenderer(AsWindow(m_Window), -1, flags);
        if (!renderer) {
            // The second try asks for neither acceleration nor vsync, so a machine without a
            // usable graphics driver can still show the game.
            Log::Warning(std::string("App: no accelerated renderer, using software: ") +
                         SDL_GetError());
            renderer = SDL_CreateRenderer(AsWindow(m_Window), -1, SDL_RENDERER_SOFTWARE);
        }
        if (!renderer) {
            Log::Error(std::string("App: cannot create a renderer: ") + SDL_GetError());
            return false;
        }
        // Asks the renderer what it really got, since vsync may have been requested and not
        // granted. A failed query costs the log line and nothing else.
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(renderer, &info) == 0) {
            const bool synced = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
            Log::Info(std::string("App: drawing with the '") + info.name + "' renderer, " +
                      (synced ? "in step with the display" : "paced by sleeping"));
        }
    }
    m_Renderer = renderer;
    m_Backend = std::make_unique<RenderBackend>(renderer, static_cast<SDL_Surface*>(m_Surface));
    m_Context = std::make_unique<RenderContext>(*m_Backend);
    // The drawable size can differ from the configured one: an 800x600 window on a display with
    // scale 2 has 1600x1200 pixels, and those are what the canvas scales into.
    const SDL_Point size = m_Backend->OutputSize();
    ApplyScreenSize(size.x, size.y);
    return true;
}

// Goes from user to used: context, backend, renderer, then the surface the renderer draws into.
// The pointers end up null, so a second call does nothing. The window stays, as it does not belong
// to this set.
void App::DestroyRenderer() {
    m_Context.reset();
    m_Backend.reset();
    if (m_Renderer) SDL_DestroyRenderer(AsRenderer(m_Renderer));
    m_Renderer = nullptr;
    if (m_Surface) SDL_FreeSurface(static_cast<SDL_Surface*>(m_Surface));
    m_Surface = nullptr;
}

// Brings the scaler and the scene in line with a new pixel size. Cached layout is thrown away even
// when the size is the same, but listeners hear of it only when the scaler's size really changed.
void App::ApplyScreenSize(int width, int height) {
    const Vec2 before = m_Scaler.ScreenSize();
    m_Scaler.SetScreenSize(width, height);
    m_Root->Transform().MarkSubtreeDirty();
    if (before == m_Scaler.ScreenSize()) return;
    // A new size (a resize, fullscreen on or off) is always drawn, even when a resting
    // window would skip a frame that looks unchanged.
    m_ForceDraw = true;
    OnScreenResized.Invoke(width, height);
}

// A width or height of zero or less is ignored. In fullscreen the remembered windowed size is left
// alone, so it does not take on a size asked for while the window fills the display.
void App::SetWindowSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    m_Config.width = width;
    m_Config.height = height;
    if (!m_Fullscreen) {
        m_Windowed.width = width;
        m_Windowed.height = height;
    }
    if (!m_Ok) return;
    if (m_Config.headless) {
        // The off-screen image is remade; textures upload again on their next draw.
        DestroyRenderer();
        // The image has a fixed size and must be made anew. If that fails m_Ok turns false, and
        // later calls to Run and Step do no work.
        m_Ok = CreateRenderer();
        return;
    }
    SDL_SetWindowSize(AsWindow(m_Window), width, height);
    const SDL_Point size = m_Backend->OutputSize();
    ApplyScreenSize(size.x, size.y);
}

// If SDL refuses the switch, the flag keeps its old value and no event is raised. Without a window
// only the flag changes, and listeners are still told.
void App::SetFullscreen(bool on) {
    if (on == m_Fullscreen) return;
    if (m_Window &&
        SDL_SetWindowFullscreen(AsWindow(m_Window), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("App: the window cannot change to fullscreen: ") + SDL_GetError());
        return;
    }
    // Set before ApplyScreenSize, so that resize listeners asking for the window state already see
    // the new mode.
    m_Fullscreen = on;
    if (m_Window && m_Backend) {
        const SDL_Point size = m_Backend->OutputSize();
        ApplyScreenSize(size.x, size.y);
        Log::Info(std::string("App: the window ") + (on ? "goes fullscreen" : "leaves fullscreen") +
                  " (" + std::to_string(size.x) + "x" + std::to_string(size.y) + " pixels)");
    }
    OnWindowStateChanged.Invoke();
}

// Gives the windowed place and size even while fullscreen, so a saved state can bring back both.
// Without a window the size comes from the configuration, which SetWindowSize keeps current.
WindowState App::GetWindowState() const {
    WindowState state = m_Windowed;
    state.fullscreen = m_Fullscreen;
    if (!m_Window) {
        state.width = m_Config.width;
        state.height = m_Config.height;
    }
    return state;
}

void App::RestoreWindowState(const WindowState& state) {
    if (m_Window && state.width > 0 && state.height > 0) {
        // Place and size belong to the ordinary window, so fullscreen is left first and entered
        // again at the end if the state asks for it.
        SetFullscreen(false);
        SDL_SetWindowPosition(AsWindow(m_Window), state.x, state.y);
        // The window manager may shift the window after the request. This remembers the wanted
        // place, how many corrections are left and when to give up, for SettlePlace to use when
        // move events arrive.
        m_Placing = {state.x, state.y, kPlaceTries, m_Time->UnscaledTime() + kPlaceSeconds};
        SetWindowSize(state.width, state.height);
        // Recorded at once, so GetWindowState answers with the restored values before the matching
        // window events have come in.
        m_Windowed = {state.x, state.y, state.width, state.height, false};
    } else if (!m_Window) {
        m_Windowed.x = state.x;
        m_Windowed.y = state.y;
    }
    SetFullscreen(state.fullscreen);
}

// Called on each move event after a restore. It stops for good when the window is in place, the
// tries are used up or the time is over. For example, with (100, 100) wanted and (100, 130)
// reported, dy is 30; if that is within kPlaceSlip, one try is spent and the same place is
// requested again.
void App::SettlePlace() {
    if (m_Placing.tries <= 0 || !WindowedNow()) return;
    if (m_Time->UnscaledTime() > m_Placing.until) {
        m_Placing.tries = 0;
        return;
    }
    int x = 0, y = 0;
    SDL_GetWindowPosition(AsWindow(m_Window), &x, &y);
    const int dx = x - m_Placing.x;
    const int dy = y - m_Placing.y;
    if (dx == 0 && dy == 0) {
        m_Placing.tries = 0;
        return;
    }
    // A slip the size of a window frame is asked again (the frame is known by now); a
    // window that is far off is not yet where it is going.
    if (std::abs(dx) > kPlaceSlip || std::abs(dy) > kPlaceSlip) return;
    --m_Placing.tries;
    SDL_SetWindowPosition(AsWindow(m_Window), m_Placing.x, m_Placing.y);
}

// Asks both the app's flag and SDL's, because the two can disagree while a switch is under way.
// The desktop fullscreen flag contains the SDL_WINDOW_FULLSCREEN bit, so this one test covers both
// kinds.
bool App::WindowedNow() const {
    return m_Window != nullptr && !m_Fullscreen &&
           (SDL_GetWindowFlags(AsWindow(m_Window)) & SDL_WINDOW_FULLSCREEN) == 0;
}

void App::ReadWindowKeys() {
    const engine::Input& in = *m_Input;
    if (in.GetKeyDown(Key::F11) || (in.AltHeld() && in.GetKeyDown(Key::Return))) ToggleFullscreen();
}

// Talks to SDL only when the kind of cursor changes. m_Cursor is updated before the window check,
// so it stays correct without a window too.
void App::UpdateCursor() {
    const CursorKind wanted = m_UIInput->HoverClickable() ? CursorKind::Hand : CursorKind::Arrow;
    if (wanted == m_Cursor) return;
    m_Cursor = wanted;
    if (!m_Window) return;
    // Made on first need and kept until the destructor frees it. If SDL cannot supply a hand, the
    // default cursor is shown.
    if (wanted == CursorKind::Hand && !m_HandCursor)
        m_HandCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    SDL_SetCursor(wanted == CursorKind::Hand && m_HandCursor
                      ? static_cast<SDL_Cursor*>(m_HandCursor)
                      : SDL_GetDefaultCursor());
}

// --- the loop ---------------------------------------------------------------------------

int App::Run(int maxFrames) {
    if (!m_Ok) return 1;
    // With a window, skipping is on for the length of the loop; without one it depends on
    // SetSkipUnchangedFrames. The setting for Step is put back when the loop ends.
    m_SkipUnchanged = m_Window != nullptr || m_SkipUnchangedSteps;
    m_QuietFrames = 0;
    m_ForceDraw = true;
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    auto seconds = [frequency](Uint64 ticks) {
        return static_cast<double>(ticks) / static_cast<double>(frequency);
    };
    Uint64 last = SDL_GetPerformanceCounter();
    // Frames are due on a fixed schedule, so sleeping in whole milliseconds does not make
    // 60 fps drift to 58; a frame that falls behind by more than one period restarts it.
    Uint64 due = last;
    // A maxFrames of zero or less means no limit. A quit request is seen here, so the frame in
    // which it was made is finished first.
    for (int frame = 0; !m_QuitRequested && (maxFrames <= 0 || frame < maxFrames); ++frame) {
        // Waits before the clock is read, so the time spent resting is part of the next frame's
        // delta and game time does not fall behind.
        if (Resting()) WaitWhileResting();
        const Uint64 now = SDL_GetPerformanceCounter();
        Frame(seconds(now - last), false);
        last = now;
        // Unpaced and resting frames have no schedule. Moving due along to the present keeps the
        // next paced frame from trying to catch up on that time.
        if (m_TargetFrameRate <= 0 || Resting()) {
            due = SDL_GetPerformanceCounter();
            continue;
        }
        const Uint64 period = frequency / static_cast<Uint64>(m_TargetFrameRate);
        due += period;
        const Uint64 after = SDL_GetPerformanceCounter();
        // At 60 fps a period is about 16.7 ms. A frame ending 10 ms past its due time keeps the
        // schedule, so the next ones sleep less; one ending 20 ms past it starts a new schedule
        // from now instead of rushing several frames.
        if (after > due + period) due = after;
        if (due > after) Sleep(seconds(due - after));
    }
    if (m_SkipUnchanged) {
        Log::Info("App: " + std::to_string(m_FramesPresented) + " frames drawn, " +
                  std::to_string(m_FramesSkipped) + " unchanged ones skipped");
    }
    m_SkipUnchanged = m_SkipUnchangedSteps;
    // Raised here only after a real quit request. When the loop ends because maxFrames was
    // reached, the event is left for the destructor.
    if (!m_QuitNotified && m_QuitRequested) {
        m_QuitNotified = true;
        OnApplicationQuit.Invoke();
    }
    return 0;
}

namespace {

// True while a wake-up event sits in the queue. It is atomic because workers set it from their
// threads while PumpEvents clears it on the loop's.
std::atomic<bool> g_WakePending{false};
constexpr Sint32 kWakeCode = 0x50696374;  // a user event only WakeUp sends

}  // namespace

void App::WakeUp() {
    // Without SDL's event system there is no queue to post to.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
    // One wake-up in the queue is enough, however many workers finish meanwhile.
    if (g_WakePending.exchange(true)) return;
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    e.user.code = kWakeCode;
    // SDL_PushEvent returns 1 only if the event was queued. Otherwise the flag must drop again, or
    // later wake-ups would be held back for an event that never arrives.
    if (SDL_PushEvent(&e) != 1) g_WakePending = false;
}

// Frees the data SDL keeps for the calling thread, so it has to be called on the very thread that
// is about to end.
void App::ReleaseThreadState() {
    SDL_TLSCleanup();
}

// True once enough drawn frames in a row looked the same and nothing demands a redraw. Run then
// waits for events, and Present checks the signature before it draws.
bool App::Resting() const {
    return m_SkipUnchanged && m_QuietFrames >= kQuietFramesBeforeRest && !m_ForceDraw;
}

// Sleeps until an event arrives, the next timer is due or kRestWakeSeconds have passed, whichever
// is first. Passing null leaves the event in the queue for PumpEvents to handle.
void App::WaitWhileResting() {
    double wait = kRestWakeSeconds;
    wait = std::min(wait, m_Timers->NextDueIn(m_Time->TimeScale()));
    // Rounded up so that the timer is due on waking: 10.2 ms becomes 11 ms, where 10 ms would wake
    // too early for it. A timer that is already overdue gives 0 and no wait.
    const int ms = static_cast<int>(std::ceil(std::max(0.0, wait) * 1000.0));
    if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);
}

void App::Sleep(double seconds) {
    if (seconds <= 0.0) return;
    // Whole milliseconds, never a busy wait: the schedule in Run() absorbs the rounding.
    const Uint32 ms = static_cast<Uint32>(seconds * 1000.0);
    // The fraction is dropped: 15.9 ms sleeps for 15, and 0.7 ms does not sleep at all.
    if (ms > 0) SDL_Delay(ms);
}

// Sets both the lasting choice and the value in use, so it works for Step as well as inside a
// running loop. The counters start over, so the next frame is drawn in full.
void App::SetSkipUnchangedFrames(bool on) {
    m_SkipUnchangedSteps = on;
    m_SkipUnchanged = on;
    m_QuietFrames = 0;
    m_ForceDraw = true;
}

void App::Quit() {
    m_QuitRequested = true;
}

// Runs one frame without Run's clock or pacing. A negative dt counts as zero.
void App::Step(float dt) {
    if (!m_Ok) return;
    Frame(std::max(0.0f, dt), true);
}

void App::StepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

void App::StepSeconds(float seconds, float dt) {
    if (dt <= 0.0f) return;
    // Half a step is taken off so that rounding in the summed time cannot add a step. For 1 second
    // in steps of 0.1 the limit is 0.95 past the start: after nine steps 0.9 is still below it,
    // and after ten about 1.0 ends the loop.
    const double end = m_Time->UnscaledTime() + seconds - dt * 0.5;
    while (m_Time->UnscaledTime() < end) Step(dt);
}

void App::Frame(double realDt, bool stepped) {
    m_Time->Advance(realDt, !stepped);
    const FrameTime& t = m_Time->Frame();

    // Events come before BeginFrame so that input that arrived since the last frame is acted on in
    // this one. The count leaves out wake-ups and later tells Present whether the user or the
    // system did something.
    const int events = PumpEvents();
    m_Input->BeginFrame(t.unscaledTime);
    m_UIInput->Process(*m_Root, *m_Input, m_Scaler, t.unscaledTime);
    m_Input->ResolvePinch(t.unscaledTime);
    ReadWindowKeys();
    UpdateCursor();

    // Index loop: a hook may add or remove hooks; removed ones are emptied, not erased.
    for (std::size_t i = 0; i < m_UpdateHooks.size(); ++i) {
        if (m_UpdateHooks[i].fn) {
            auto& fn = m_UpdateHooks[i].fn;
            fn(t);
        }
    }
    // Emptied hooks are erased only once the loop is over, so indexes do not shift under it.
    std::erase_if(m_UpdateHooks, [](const Hook& h) { return !h.fn; });

    // Timers and tweens run ahead of the components, so a component's Update finds the values they
    // set for this frame.
    m_Timers->Update(t);
    m_Tweens->Update(t);
    m_Audio->Update(t);
    UpdateComponents(t);
    Layout();
    if (m_SkipUnchanged) {
        // An event or a shown tween makes the frame busy: it is drawn without a signature check
        // and does not count towards resting.
        Present(events > 0 || m_Tweens->ShownCount() > 0);
    } else {
        RenderScene();
        m_PostRender.Invoke();
        if (m_Window && m_Renderer) SDL_RenderPresent(AsRenderer(m_Renderer));
    }
    // Comes last, so nodes destroyed during the frame stay valid for the updates and the drawing
    // before it.
    FlushDestroyed();
}

// While not resting, each frame is drawn in full and its signature compared with the last one;
// equal ones raise m_QuietFrames until the app rests. From then on a quiet frame is only
// fingerprinted, and drawn when the fingerprint differs.
void App::Present(bool busy) {
    if (!m_Backend) return;
    if (Resting() && !busy) {
        // Draw only the fingerprint first: a frame that looks like the one on screen is
        // not drawn again.
        m_Backend->BeginSignature(true);
        RenderScene();
        const std::uint64_t signature = m_Backend->EndSignature();
        // Leaves m_QuietFrames as it is, so the rest goes on. Post-render hooks do not run for a
        // skipped frame.
        if (signature == m_LastSignature) {
            ++m_FramesSkipped;
            return;
        }
    }
    m_Backend->BeginSignature(false);
    RenderScene();
    const std::uint64_t signature = m_Backend->EndSignature();
    // Hooks run before the present call, because SDL makes no promise about the back buffer's
    // contents after it.
    m_PostRender.Invoke();
    if (m_Window && m_Renderer) SDL_RenderPresent(AsRenderer(m_Renderer));
    ++m_FramesPresented;
    // A busy or forced frame resets the count even when its picture is the same, so a full run of
    // quiet frames has to follow before the app rests.
    const bool same = signature == m_LastSignature && !busy && !m_ForceDraw;
    m_QuietFrames = same ? m_QuietFrames + 1 : 0;
    m_LastSignature = signature;
    m_ForceDraw = false;
}

// Hooks run from low to high order, and upper_bound puts a new one behind those of equal order:
// adding order 0 to hooks with orders 0, 0 and 5 makes it the third. An empty hook is not stored
// and gives id 0.
ListenerId App::AddUpdateHook(std::function<void(const FrameTime&)> hook, int order) {
    if (!hook) return 0;
    const ListenerId id = ++m_NextHookId;
    Hook h{id, order, std::move(hook)};
    auto pos = std::upper_bound(m_UpdateHooks.begin(), m_UpdateHooks.end(), order,
                                [](int o, const Hook& x) { return o < x.order; });
    m_UpdateHooks.insert(pos, std::move(h));
    return id;
}

// Only empties the entry, and Frame erases it later. An id that is not in the list changes
// nothing.
void App::RemoveUpdateHook(ListenerId id) {
    for (Hook& h : m_UpdateHooks) {
        if (h.id == id) h.fn = nullptr;
    }
}

ListenerId App::AddPostRenderHook(std::function<void()> hook) {
    return m_PostRender.Add(std::move(hook));
}
void App::RemovePostRenderHook(ListenerId id) {
    m_PostRender.Remove(id);
}

// --- components and destruction -----------------------------------------------------------

void App::RegisterComponent(Component* c) {
    if (!c || c->m_Registered) return;
    c->m_Registered = true;
    // The slot lets UnregisterComponent find the entry without a search, so it must match the
    // component's index whenever the list is compacted.
    c->m_UpdateSlot = m_Components.size();
    m_Components.push_back(c);
}

void App::UnregisterComponent(Component* c) {
    if (!c || !c->m_Registered) return;
    c->m_Registered = false;
    if (c->m_UpdateSlot < m_Components.size() && m_Components[c->m_UpdateSlot] == c) {
        // Set to null, not erased: an update pass may be walking the list by index, and erasing
        // would make it skip a component. UpdateComponents removes the gaps when its passes are
        // done.
        m_Components[c->m_UpdateSlot] = nullptr;
        m_ComponentsDirty = true;
    }
}

void App::UpdateComponents(const FrameTime& t) {
    // Components added during this pass start next frame.
    const std::size_t count = m_Components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = m_Components[i];
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (!c->m_Started) {
            // Set before the call, so Start runs once even if it leads back to code that looks at
            // the flag.
            c->m_Started = true;
            c->Start();
            // Start may have removed or disabled the component. The slot is compared first, so a
            // component that is gone is not touched through its old pointer.
            if (m_Components[i] != c || !c->IsActiveAndEnabled()) continue;
        }
        c->Update(t);
    }
    // A separate pass, so LateUpdate sees the results of every Update in this frame. A component
    // that became active too late to be started above is passed over until the next frame.
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = m_Components[i];
        if (!c || !c->m_Started || !c->IsActiveAndEnabled()) continue;
        c->LateUpdate(t);
    }
    if (!m_ComponentsDirty) return;
    m_ComponentsDirty = false;
    // Closing the gaps moves later entries down, so slots are numbered again: in [A, null, B]
    // component B goes from slot 2 to slot 1. Otherwise UnregisterComponent would look in the
    // wrong place.
    std::erase(m_Components, nullptr);
    for (std::size_t i = 0; i < m_Components.size(); ++i) m_Components[i]->m_UpdateSlot = i;
}

void App::Layout() {
    // Layout is computed on demand and cached per node; this pass only brings the screen
    // size in line with the window (which SDL may change behind our back on high-DPI moves).
    if (!m_Window || !m_Backend) return;
    const SDL_Point size = m_Backend->OutputSize();
    if (static_cast<float>(size.x) != m_Scaler.ScreenSize().x ||
        static_cast<float>(size.y) != m_Scaler.ScreenSize().y) {
        ApplyScreenSize(size.x, size.y);
    }
}

// Only notes the node; it lives on until FlushDestroyed, which runs at the end of the frame. Null
// is ignored.
void App::QueueDestroy(Node* node) {
    if (node) m_DestroyQueue.push_back(node);
}

// Lists a node once, however many of its components are destroyed before the next flush.
void App::QueueComponentCleanup(Node* node) {
    if (node && std::find(m_ComponentCleanup.begin(), m_ComponentCleanup.end(), node) ==
                    m_ComponentCleanup.end()) {
        m_ComponentCleanup.push_back(node);
    }
}

// Takes a node out of the pending lists by putting null in its place. The lists keep their length,
// so FlushDestroyed can go on walking them when a node disappears in the middle of its work.
void App::ForgetNode(Node* node) {
    std::replace(m_DestroyQueue.begin(), m_DestroyQueue.end(), node, static_cast<Node*>(nullptr));
    std::replace(m_DestroyWork.begin(), m_DestroyWork.end(), node, static_cast<Node*>(nullptr));
    std::replace(m_ComponentCleanup.begin(), m_ComponentCleanup.end(), node,
                 static_cast<Node*>(nullptr));
}

void App::FlushDestroyed() {
    // Teardown may destroy more (OnDestroy handlers); loop until nothing is left.
    while (!m_DestroyQueue.empty() || !m_ComponentCleanup.empty()) {
        while (!m_ComponentCleanup.empty()) {
            Node* n = m_ComponentCleanup.back();
            m_ComponentCleanup.pop_back();
            if (n) n->RemoveDestroyedComponents();
        }
        // The batch moves to m_DestroyWork, so nodes queued during teardown land in the emptied
        // queue and are handled on the next turn of the outer loop.
        std::swap(m_DestroyWork, m_DestroyQueue);
        m_DestroyQueue.clear();
        // Only the top-most destroyed node of each subtree is deleted; it takes the rest.
        for (Node*& n : m_DestroyWork) {
            if (!n) continue;
            // If a panel and a button inside it are both queued, the button finds its destroyed
            // parent here and its entry is cleared. Deleting it separately would free it twice.
            for (Node* p = n->Parent(); p; p = p->Parent()) {
                if (p->IsDestroyed()) {
                    n = nullptr;
                    break;
                }
            }
        }
        for (std::size_t i = 0; i < m_DestroyWork.size(); ++i) {
            Node* n = m_DestroyWork[i];
            if (!n) continue;
            n->TearDown();
            if (m_DestroyWork[i] != n) continue;  // deleted during its own teardown
            // Cleared before the node is deleted, so no entry for it remains in this slot. A node
            // without a parent is torn down, but there is no owner here to take it from.
            m_DestroyWork[i] = nullptr;
            if (n->Parent()) n->Detach();  // the owner returned here deletes it
        }
        m_DestroyWork.clear();
    }
}

// --- application state ------------------------------------------------------------------------

void App::SimulatePause(bool paused) {
    // Several window events can report the same change, such as minimised and then hidden; only
    // the first one acts.
    if (m_Paused == paused) return;
    m_Paused = paused;
    // Releases that happen while the app is away may never reach it, so held pointers and keys are
    // let go now.
    if (paused) m_Input->CancelAll();
    // Sounds stop while the app is away, unless the game paused them itself already.
    if (paused && !m_AudioPaused) {
        // Remembers that this pause stopped the sound, so coming back resumes it. If the game
        // calls SetAudioPaused(true) in the meantime, the return clears this flag but leaves the
        // sound paused.
        m_PauseAudioHeld = true;
        m_Audio->PauseAll();
    } else if (!paused && m_PauseAudioHeld) {
        m_PauseAudioHeld = false;
        if (!m_AudioPaused) m_Audio->ResumeAll();
    }
    OnApplicationPause.Invoke(paused);
}

void App::SetAudioPaused(bool paused) {
    if (m_AudioPaused == paused) return;
    m_AudioPaused = paused;
    if (paused) {
        m_Audio->PauseAll();
    } else if (!m_PauseAudioHeld) {
        m_Audio->ResumeAll();
    }
}

// --- OS events -------------------------------------------------------------------------------

int App::PumpEvents() {
    // Without a window no SDL events are read, and input comes from calls such as Tap and Drag.
    if (!m_Window) return 0;
    SDL_Event e;
    int handled = 0;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_USEREVENT && e.user.code == kWakeCode) {
            // Work finished elsewhere: the frame runs now, drawing only if it shows.
            g_WakePending = false;
            continue;
        }
        HandleEvent(&e);
        ++handled;
    }
    return handled;
}

// Example: in an 800x600 window with a 1600x1200 screen, the point (100, 50) becomes (200, 100) in
// pixels and (200, 1100) with y up. The lower limit of 1 avoids dividing by zero for a window
// without size.
Vec2 App::WindowPointToScreen(float x, float y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(AsWindow(m_Window), &ww, &wh);
    const Vec2 screen = m_Scaler.ScreenSize();
    // Window points to renderer pixels (they differ on high-DPI screens), then y up.
    const float px = x * screen.x / static_cast<float>(std::max(1, ww));
    const float py = y * screen.y / static_cast<float>(std::max(1, wh));
    return {px, screen.y - py};
}

// Turns SDL's arbitrary 64-bit finger ids into small pointer ids. With the mouse pressed and one
// finger holding 1, a new finger gets 2. When create is false, an unknown finger gives -1.
int App::FingerSlot(std::int64_t sdlFinger, bool create) {
    for (const auto& [finger, id] : m_FingerIds) {
        if (finger == sdlFinger) return id;
    }
    if (!create) return -1;
    // The lowest id not held by another finger (the mouse, when pressed, holds 0).
    int id = 0;
    for (;; ++id) {
        bool used = id == 0 && m_Input->GetMouseButton(0);
        for (const auto& entry : m_FingerIds) used = used || entry.second == id;
        if (!used) break;
    }
    m_FingerIds.emplace_back(sdlFinger, id);
    return id;
}

void App::HandleEvent(const void* raw) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    engine::Input& in = *m_Input;
    switch (e.type) {
        case SDL_QUIT:
            Quit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SimulatePause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SimulatePause(false);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    SimulatePause(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    SimulatePause(false);
                    break;
                // The key or button may be released over another window and never reported here,
                // so held input is cancelled.
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    in.CancelAll();
                    OnApplicationFocus.Invoke(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    OnApplicationFocus.Invoke(true);
                    break;
                // The system may have lost the window's contents, so it is drawn again even if the
                // scene has the same signature.
                case SDL_WINDOWEVENT_EXPOSED:
                    m_ForceDraw = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    m_ForceDraw = true;
                    const SDL_Point size = m_Backend->OutputSize();
                    ApplyScreenSize(size.x, size.y);
                    // The window's size now, not the event's: the event of a fullscreen
                    // switch may arrive after the switch back.
                    if (WindowedNow()) {
                        SDL_GetWindowSize(AsWindow(m_Window), &m_Windowed.width,
                                          &m_Windowed.height);
                        OnWindowStateChanged.Invoke();
                    }
                    break;
                }
                case SDL_WINDOWEVENT_MOVED:
                    SettlePlace();
                    if (WindowedNow()) {
                        SDL_GetWindowPosition(AsWindow(m_Window), &m_Windowed.x, &m_Windowed.y);
                        OnWindowStateChanged.Invoke();
                    }
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    Quit();
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Only the left button acts as a pointer, and mouse events that SDL derives from
            // touches are dropped, since the finger events below already report them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                in.InjectPointerDown(0, WindowPointToScreen(e.button.x, e.button.y));
            } else {
                in.InjectPointerUp(0, WindowPointToScreen(e.button.x, e.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            // With the left button held, the motion drags pointer 0; otherwise it is plain
            // hovering and no pointer is down.
            if (e.motion.state & SDL_BUTTON_LMASK) {
                in.InjectPointerMove(0, WindowPointToScreen(e.motion.x, e.motion.y));
            } else {
                in.InjectMouseMove(WindowPointToScreen(e.motion.x, e.motion.y));
            }
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            // A flipped wheel reports the opposite sign, so it is turned back and one direction
            // means the same on every setup.
            const float notches =
                e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
            in.InjectWheel(WindowPointToScreen(static_cast<float>(x), static_cast<float>(y)),
                           notches);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch positions run from 0 to 1 across the window with y down: (0.25, 0.25) on a
            // 1600x1200 screen becomes (400, 900). Only a finger going down may take a new id;
            // motion or release of an unknown one is ignored.
            const Vec2 screen = m_Scaler.ScreenSize();
            const Vec2 pos{e.tfinger.x * screen.x, screen.y - e.tfinger.y * screen.y};
            const int id = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            if (e.type == SDL_FINGERDOWN) {
                in.InjectPointerDown(id, pos);
            } else if (e.type == SDL_FINGERMOTION) {
                in.InjectPointerMove(id, pos);
            } else {
                in.InjectPointerUp(id, pos);
                // The id is given back after the release has been passed on, so the next finger
                // can take it.
                std::erase_if(m_FingerIds,
                              [&](const auto& f) { return f.first == e.tfinger.fingerId; });
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Automatic repeats are dropped, so holding a key counts as one press.
            if (e.key.repeat) break;
            in.InjectKey(MapKey(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT:
            in.InjectText(e.text.text);
            break;
        default:
            break;
    }
    // Any event may have given a text field the focus or taken it away. SDL is told only when the
    // two states differ, since starting text input can open an on-screen keyboard.
    if (in.TextInputActive() != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (in.TextInputActive()) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
}

// --- rendering ----------------------------------------------------------------------------------

void App::RenderScene() {
    if (!m_Renderer || !m_Backend) return;
    SDL_Renderer* r = AsRenderer(m_Renderer);
    SDL_SetRenderTarget(r, nullptr);
    SDL_RenderSetClipRect(r, nullptr);
    const Color c = m_Config.clearColor;
    // In the pass that only takes a signature, the picture on screen must stay untouched, so even
    // the clear is left out.
    if (!m_Backend->DrawsNothing()) {
        SDL_SetRenderDrawColor(r, static_cast<Uint8>(c.r * 255), static_cast<Uint8>(c.g * 255),
                               static_cast<Uint8>(c.b * 255), static_cast<Uint8>(c.a * 255));
        SDL_RenderClear(r);
    }

    // Canvas units (y up) to target pixels (y down) through the letterboxed viewport.
    const Rect vp = m_Scaler.Viewport();
    const float s = m_Scaler.Scale();
    const float screenH = m_Scaler.ScreenSize().y;
    // With scale 2, a viewport at (0, 100) and a screen 1400 high, the canvas point (10, 20) lands
    // at x = 20 and y = 1400 - 100 - 40 = 1260. The negative scale turns y downwards.
    const Matrix2D toPixels{s, 0, 0, -s, vp.x, screenH - vp.y};
    m_Backend->SetCanvasToPixels(toPixels);
    // The clear colour and the mapping go into the signature as well, so a change in either is
    // noticed although no node has changed.
    m_Backend->Sign(&c, sizeof c);
    m_Backend->Sign(&toPixels, sizeof toPixels);

    RenderContext& ctx = *m_Context;
    ctx.ResetStats();
    ctx.SetBlend(BlendMode::Alpha);
    // Nothing spills into the bars beside a letterboxed view.
    const Vec2 canvas = m_Scaler.CanvasSize();
    ctx.PushClipRect(Rect{0, 0, canvas.x, canvas.y});
    m_SceneRenderer->Draw(*m_Root, ctx);
    ctx.PopClipRect();
    ctx.SetBlend(BlendMode::Alpha);
    m_LastDrawCalls = ctx.DrawCalls();
}

// --- test helpers
// ---------------------------------------------------------------------------------

void App::Tap(Vec2 canvasPoint, int pointerId) {
    // Press and release are both queued before a frame runs, then two frames give the scene time
    // to react. The point is in canvas units, while Input takes screen pixels with y up.
    const Vec2 screen = CanvasToScreen(canvasPoint);
    m_Input->InjectPointerDown(pointerId, screen);
    m_Input->InjectPointerUp(pointerId, screen);
    StepFrames(2);
}

void App::Drag(Vec2 canvasFrom, Vec2 canvasTo, int steps, int pointerId) {
    // At least one step, which also keeps the division below from being by zero. Four steps from x
    // = 0 to 100 stop at 25, 50, 75 and 100; with the press and the release that makes six frames.
    steps = std::max(1, steps);
    m_Input->InjectPointerDown(pointerId, CanvasToScreen(canvasFrom));
    Step();
    for (int i = 1; i <= steps; ++i) {
        const Vec2 p = Vec2::Lerp(canvasFrom, canvasTo, static_cast<float>(i) / steps);
        m_Input->InjectPointerMove(pointerId, CanvasToScreen(p));
        Step();
    }
    m_Input->InjectPointerUp(pointerId, CanvasToScreen(canvasTo));
    Step();
}

// --- device services
// --------------------------------------------------------------------------------

bool App::OpenURL(const std::string& url) {
    // Only web, mail and store links: a link from content or a server must not open local
    // files or programs.
    static const char* kSchemes[] = {"https://", "http://", "mailto:", "market://"};
    const bool allowed = std::any_of(std::begin(kSchemes), std::end(kSchemes),
                                     [&](const char* s) { return url.rfind(s, 0) == 0; });
    if (!allowed || url.find_first_of("\r\n") != std::string::npos) {
        Log::Warning("App: refusing to open a link that is not a web, mail or store address");
        return false;
    }
    // True means that SDL passed the link on to the system, not that a page was opened.
    return SDL_OpenURL(url.c_str()) == 0;
}

std::vector<std::string> App::PreferredLocales() {
    std::vector<std::string> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    // The list ends with an entry whose language is null. It is one block of memory, so the single
    // SDL_free below releases it whole.
    for (SDL_Locale* l = locales; l->language; ++l) {
        std::string name = l->language;
        // The country may be absent: "pt" with "BR" becomes "pt_BR", while "pt" alone stays "pt".
        if (l->country) name += std::string("_") + l->country;
        out.push_back(name);
    }
    SDL_free(locales);
    return out;
}

int App::SystemRamMB() {
    return SDL_GetSystemRAM();
}

}  // namespace engine
