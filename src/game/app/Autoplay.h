#pragma once
// The game playing itself as a careful player would, for demos and checks: it follows the
// tutorial, pinches once, optionally makes some wrong taps on empty parts of the picture,
// then taps every difference of the stage in play at its centre, one second apart. A won
// stage's result is walked through like a player does (the stage rating likes the
// picture, other prompts are declined), then "next" leads to the following stage until
// the wanted number of stages is won, and "home" ends the run on the home screen. A lost
// stage ends the run at its result. A returning player, who starts on the home screen,
// begins with the first unsolved stage.
//
// With an album count it plays albums instead: from the home screen's theme page it opens
// the first free album and its first picture, goes on with each result's "next" and ends
// with "back" on the album once that many pictures are won. A new player wins the tutorial
// stage first and goes home, as the game asks.
//
// With PlayDailyDays the run plays the daily calendar instead: after the tutorial (when the
// player has it) it opens the daily page, plays the selected day (today first, then the
// earlier days of the shown month, a month back once a month is done), collects the day
// and returns to the calendar each time, collects every cup won, and ends by opening the
// awards from the cup button.

#include <cstdint>
#include <initializer_list>
#include <optional>

#include "engine/Event.h"
#include "engine/Math.h"
#include "game/ui/UIFormId.h"
#include "game/util/DateTime.h"

namespace engine {
class App;
struct FrameTime;
}  // namespace engine

namespace game {

class GameForm;

class Autoplay {
public:
    // `stages`: how many stages to win before going home (at least 1); `albumPictures`:
    // album pictures to win instead (0: none).
    Autoplay(engine::App& app, int wrongTaps, int stages = 2, int albumPictures = 0);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // Plays `days` days of the daily calendar (see above); at least 1.
    void PlayDailyDays(int days);
    int DaysWon() const { return m_DaysWon; }
    int CupsCollected() const { return m_CupsCollected; }

    bool Finished() const { return m_Phase == Phase::Done; }
    // 0 when every stage was won and the home screen reached, 1 otherwise.
    int ExitCode() const { return m_Won ? 0 : 1; }
    int StagesWon() const { return m_StagesWon; }
    // True when the run ended on the home screen.
    bool ReachedHome() const { return m_ReachedHome; }
    int AlbumPicturesWon() const { return m_AlbumWon; }
    // True when the album run ended on its album.
    bool ReachedAlbum() const { return m_ReachedAlbum; }
    // The game-clock time of the last tap, and of the first result form's request.
    double LastTapTime() const { return m_LastTapTime; }
    double DecidedTime() const { return m_DecidedTime; }

    static constexpr double kStepSeconds = 1.0;
    // Game seconds a result or the way home may take before the run counts as stuck.
    static constexpr double kResultPatience = 60.0;

private:
    enum class Phase {
        WaitForStage,
        Guide,
        Find,
        WaitDecision,
        Result,
        WaitHome,
        DailyPage,
        DailyReturn,
        DailyAwards,
        Done
    };

    void Update(const engine::FrameTime& frame);
    void Act(GameForm& form);
    bool TapNextDifference(GameForm& form);
    int UnfoundCount(GameForm& form) const;
    void PanToNextDifference(GameForm& form);
    // The centre of a difference in whichever picture shows it now.
    bool VisibleCentre(GameForm& form, int slot, engine::Vec2& out) const;
    bool EmptyPoint(GameForm& form, engine::Vec2& out) const;
    void Tap(engine::Vec2 canvasPoint);
    void Pinch(GameForm& form);
    // Steps a two-finger gesture in progress; true while it runs.
    bool StepGesture();
    bool StageDecided() const;
    void WatchResultForms();
    void OnResultRequested();
    // After a won stage: answers the dialogs over the result, then goes on or home.
    void ActOnResult();
    // Taps the first active, interactable button named one of `names` inside the form.
    bool TapButtonOf(UIFormId id, std::initializer_list<const char*> names);
    bool NewStageReady(GameForm* form) const;
    // On the home screen: taps the start button or the first unsolved stage's cell.
    void StartFromHome();
    // From the home screen to the first free album and its next picture, a tap a step.
    void StartFromAlbumPage();
    // After a won album picture: "next" until enough are won, then "back" to the album.
    void ActOnThemeResult();
    bool AlbumRun() const { return m_AlbumPictures > 0; }
    bool InDailyPhase() const {
        return m_Phase == Phase::DailyPage || m_Phase == Phase::DailyReturn ||
               m_Phase == Phase::DailyAwards;
    }
    // On the daily page: opens it, picks the day, plays it; then the way back and the cup.
    void ActOnDaily();
    void ActOnDailyPage();
    // True while the simulated full-screen ad covers the game (closing an interstitial).
    bool AdOnScreen();
    bool LoadingScreenShowing() const;
    void Finish(bool won);

    engine::App& m_App;
    int m_WrongLeft = 0;
    int m_Stages = 2;
    int m_StagesWon = 0;
    int m_NextStageId = 0;  // the stage "next" starts; 0 while none is awaited
    int m_AlbumPictures = 0;
    int m_AlbumWon = 0;
    int m_NextPicture = -1;  // the album picture awaited on the board; -1 while none is
    bool m_ReachedAlbum = false;
    bool m_ReachedHome = false;
    bool m_FirstDecided = false;
    Phase m_Phase = Phase::WaitForStage;
    double m_Now = 0.0;
    double m_NextAction = 0.0;
    double m_LastTapTime = 0.0;
    double m_DecidedTime = 0.0;
    // Game time by which the current wait must end; the first start may take long on a
    // slow machine, where loads run on the wall clock while the game clock steps on.
    double m_Deadline = 300.0;
    double m_AdSeenAt = -1.0;
    double m_LastFrame = 0.0;
    bool m_Won = false;
    int m_PinchStep = 0;  // pinches made
    // A two-finger pinch over several frames: fingers about `m_GestureCentre` spread from
    // one half-distance to another.
    struct Gesture {
        int frame = -1;  // -1: none
        engine::Vec2 centre;
        float from = 0.0f;
        float to = 0.0f;
    } m_Gesture;
    struct Drag {
        int frame = -1;  // -1: none
        engine::Vec2 from;
        engine::Vec2 to;
    } m_Drag;
    // The daily run: days to play, days won, the day whose board is awaited.
    int m_DailyDays = 0;
    int m_DaysWon = 0;
    int m_CupsCollected = 0;
    bool m_DayTapped = false;
    std::optional<DateTime> m_DailyTarget;
    engine::ListenerId m_Hook = 0;
    bool m_Subscribed = false;
};

}  // namespace game
