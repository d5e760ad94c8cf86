#pragma once
// The game playing itself as a careful player would, for demos and checks: it follows the
// tutorial, pinches once, optionally makes some wrong taps on empty parts of the picture,
// then taps every difference of the stage in play at its centre, one second apart, and
// reports when the stage is decided.

#include <cstdint>

#include "engine/Event.h"
#include "engine/Math.h"

namespace engine {
class App;
struct FrameTime;
}  // namespace engine

namespace game {

class GameForm;

class Autoplay {
public:
    Autoplay(engine::App& app, int wrongTaps);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    bool Finished() const { return m_Phase == Phase::Done; }
    // 0 when the stage was won, 1 when it was lost.
    int ExitCode() const { return m_Won ? 0 : 1; }
    // The game-clock time of the last tap, and of the result form's request.
    double LastTapTime() const { return m_LastTapTime; }
    double DecidedTime() const { return m_DecidedTime; }

    static constexpr double kStepSeconds = 1.0;

private:
    enum class Phase { WaitForStage, Guide, Pinch, Wrong, Find, WaitDecision, Done };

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

    engine::App& m_App;
    int m_WrongLeft = 0;
    Phase m_Phase = Phase::WaitForStage;
    double m_Now = 0.0;
    double m_NextAction = 0.0;
    double m_LastTapTime = 0.0;
    double m_DecidedTime = 0.0;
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
    engine::ListenerId m_Hook = 0;
    bool m_Subscribed = false;
};

}  // namespace game
