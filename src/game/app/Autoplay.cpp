/*
 * Plays the game by itself with injected pointer input: it gets a stage started, taps the
 * differences, answers the result forms and goes on to further stages, album pictures or daily
 * pictures. One per-frame hook drives it: Update lets a running gesture or an ad take the frame
 * first, then acts on the current phase. Events about result forms can also move the phase on,
 * outside that order. Waiting for a stage, a result's buttons, the home screen or the calendar has
 * a deadline, and missing it ends the run as not won. Actions are spaced by m_NextAction, which
 * gives each screen time to react.
 */
#include "game/app/Autoplay.h"

#include <algorithm>

#include "engine/App.h"
#include "engine/Button.h"
#include "engine/FrameTime.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "framework/EventSystem.h"
#include "framework/OpenUIFormFailureEventArgs.h"
#include "framework/OpenUIFormSuccessEventArgs.h"
#include "framework/UIForm.h"
#include "game/app/GameEntry.h"
#include "game/data/QKUIFormInfo.h"
#include "game/gameplay/DifferentBtn.h"
#include "game/gameplay/GameForm.h"
#include "game/gameplay/GameMode.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/StageSuccessForm.h"
#include "game/home/DayItem.h"
#include "game/home/GetCupForm.h"
#include "game/home/HomeDailyPage.h"
#include "game/home/HomeForm.h"
#include "game/home/StageBtn.h"
#include "game/home/ThemeBtn.h"
#include "game/home/Themeitem.h"
#include "game/player/PlayerService.h"
#include "game/resources/LoadingLayer.h"
#include "game/ui/UIExtension.h"

namespace game {
namespace {

// Null also when the form found is not a GameForm. Update takes null to mean that no board is on
// screen.
GameForm* OpenGameForm() {
    return dynamic_cast<GameForm*>(UIExtension::GetUIForm(UIFormId::GameForm));
}

// Turns a point measured from the picture's minimum corner into a canvas point. With a rect that
// starts at (-300, -400), the point (40, 40) becomes local (-260, -360) before the transform is
// applied.
engine::Vec2 PictureToCanvas(GameForm& form, int picture, engine::Vec2 p) {
    const auto& rect = form.Pic(picture)->Transform();
    return rect.LocalToWorld(rect.GetRect().Min() + p);
}

}  // namespace

// An album run plays at most one ordinary stage before the album, whatever the stages argument
// says. Otherwise at least one stage is played, so 0 or a negative count becomes 1.
Autoplay::Autoplay(engine::App& app, int wrongTaps, int stages, int albumPictures)
    : m_App(app),
      m_WrongLeft(wrongTaps),
      m_Stages(albumPictures > 0 ? 1 : std::max(stages, 1)),
      m_AlbumPictures(std::max(albumPictures, 0)) {
    // The callback captures this, so the hook must not outlive the object; the destructor removes
    // it.
    m_Hook = m_App.AddUpdateHook([this](const engine::FrameTime& frame) { Update(frame); }, 100);
}

Autoplay::~Autoplay() {
    m_App.RemoveUpdateHook(m_Hook);
    // The keys {this, 1} and {this, 2} must match those given to Subscribe. Without a core there
    // is no event system to ask, so both calls are skipped.
    if (m_Subscribed && GameEntry::HasCore()) {
        GameEntry::Event().Unsubscribe(framework::OpenUIFormSuccessEventArgs::EventId, {this, 1});
        GameEntry::Event().Unsubscribe(framework::OpenUIFormFailureEventArgs::EventId, {this, 2});
    }
}

// Turns the run into a daily one: the count is raised to at least 1, and m_DailyDays > 0 is what
// the other methods test to choose the calendar.
void Autoplay::PlayDailyDays(int days) {
    m_DailyDays = std::max(days, 1);
    // A new player's tutorial stage comes first; then home and the calendar.
    m_Stages = 1;
}

// Called on every update, because the core may not exist yet when the run is created. m_Subscribed
// makes the subscription happen once, on the first update that finds the core.
void Autoplay::WatchResultForms() {
    if (m_Subscribed || !GameEntry::HasCore()) return;
    m_Subscribed = true;
    // The stage is over for the player once its result form is asked for, whether that
    // form opens or not.
    const auto isResult = [](const std::string& asset) {
        // The events are matched by asset name, so each result form's id is turned into its asset
        // path through its table row; a form without a row can't match.
        for (UIFormId id : {UIFormId::StageSuccessForm, UIFormId::FailForm,
                            UIFormId::DailySuccessForm, UIFormId::ThemeFinForm}) {
            const QKUIFormInfo* row = UIExtension::GetUIFormInfo(id);
            if (row != nullptr && UIExtensionBase::AssetPath(*row) == asset) return true;
        }
        return false;
    };
    GameEntry::Event().Subscribe(
        framework::OpenUIFormSuccessEventArgs::EventId, {this, 1},
        [this, isResult](const void*, const framework::GameEventArgs& e) {
            // The cast relies on the subscription: this handler is registered under this event's
            // id alone.
            const auto& args = static_cast<const framework::OpenUIFormSuccessEventArgs&>(e);
            if (args.Form && isResult(args.Form->UIFormAssetName())) OnResultRequested();
        });
    GameEntry::Event().Subscribe(
        framework::OpenUIFormFailureEventArgs::EventId, {this, 2},
        [this, isResult](const void*, const framework::GameEventArgs& e) {
            const auto& args = static_cast<const framework::OpenUIFormFailureEventArgs&>(e);
            if (isResult(args.UIFormAssetName)) OnResultRequested();
        });
}

// Reached from both events and from the polling in Update, so one result may be reported several
// times. The first accepted call leaves Guide or WaitDecision, and the phase test then drops the
// repeats, so a win is counted once.
void Autoplay::OnResultRequested() {
    // Only a stage being played can be decided; the result still on screen while the next
    // stage starts is not a new decision.
    if (m_Phase != Phase::Guide && m_Phase != Phase::WaitDecision) return;
    // The outcome is read from the game state and not from which form was asked for, so it also
    // holds when that form failed to open.
    const bool won = GameService::Instance().CheckGameEnd() == GameState::Success;
    // Keeps the time of the run's first result only; later results leave m_DecidedTime as it is.
    if (!m_FirstDecided) {
        m_FirstDecided = true;
        m_DecidedTime = m_Now;
    }
    const GameService& service = GameService::Instance();
    const std::string what = service.CurGameMode == GameMode::SDTheme
                                 ? "picture " + std::to_string(service.CurThemeStageId + 1) +
                                       " of album " + std::to_string(service.CurThemeId + 1)
                                 : "stage " + std::to_string(service.CurStageId);
    engine::Log::Info("Autoplay: " + what + " is " + (won ? "won." : "lost.") +
                      " Its last tap was " + std::to_string(m_Now - m_LastTapTime) +
                      " s before the result.");
    // One lost stage ends the whole run, however many were won before it.
    if (!won) {
        Finish(false);
        return;
    }
    // Each mode has its own counter, because each is compared with its own target. A tutorial
    // stage won before an album run must not raise m_AlbumWon, which also serves as the index of
    // the next picture.
    if (GameService::Instance().CurGameMode == GameMode::SDTheme) {
        ++m_AlbumWon;
    } else if (GameService::Instance().CurGameMode == GameMode::SpotDifferenceDaily) {
        ++m_DaysWon;
    } else {
        ++m_StagesWon;
    }
    m_Phase = Phase::Result;
    m_NextAction = m_Now + kStepSeconds;
    m_Deadline = m_Now + kResultPatience;
}

// Leaves the hook and the subscriptions in place. In Done, Update returns early and
// OnResultRequested ignores its calls, so the stored outcome stays.
void Autoplay::Finish(bool won) {
    m_Won = won;
    m_Phase = Phase::Done;
}

bool Autoplay::StageDecided() const {
    return GameService::Instance().CheckGameEnd() != GameState::Continue;
}

bool Autoplay::LoadingScreenShowing() const {
    return !m_App.Root().GetComponentsInChildren<LoadingLayer>(false).empty();
}

// Tells whether the board on screen is the one the run waits for. The form alone is not enough,
// since the old board can still be there after a tap on "Next"; so the target's identity, an
// undecided state and a full set of unfound differences are checked too.
bool Autoplay::NewStageReady(GameForm* form) const {
    if (form == nullptr || form->PatchCount() == 0 || LoadingScreenShowing()) return false;
    const auto& service = GameService::Instance();
    if (m_NextPicture >= 0) {
        // An album picture was asked for: wait for its own fresh board.
        return service.CurGameMode == GameMode::SDTheme &&
               service.CurThemeStageId == m_NextPicture &&
               service.CheckGameEnd() == GameState::Continue &&
               !UIExtension::HasUIForm(UIFormId::ThemeFinForm) &&
               !UIExtension::IsLoadingUIForm(UIFormId::ThemeFinForm) &&
               UnfoundCount(*form) == form->PatchCount();
    }
    if (m_DailyTarget) {
        // The chosen day's own board, fresh and with the last day's result gone.
        return service.CurGameMode == GameMode::SpotDifferenceDaily &&
               service.CurDailyTime.Date() == *m_DailyTarget &&
               service.CheckGameEnd() == GameState::Continue &&
               !UIExtension::HasUIForm(UIFormId::DailySuccessForm) &&
               UnfoundCount(*form) == form->PatchCount();
    }
    // Zero means that no particular stage was asked for, as with a stage started from the home
    // screen, so a board with patches is enough.
    if (m_NextStageId == 0) return true;
    // "Next" was tapped: wait for that stage's own board, fresh and with the result gone.
    return service.CurStageId == m_NextStageId && service.CheckGameEnd() == GameState::Continue &&
           !UIExtension::HasUIForm(UIFormId::StageSuccessForm) &&
           !UIExtension::IsLoadingUIForm(UIFormId::StageSuccessForm) &&
           UnfoundCount(*form) == form->PatchCount();
}

void Autoplay::Update(const engine::FrameTime& frame) {
    // Must be taken before m_Now is overwritten. AdOnScreen uses it to move the deadline by the
    // length of the frame.
    m_LastFrame = frame.time - m_Now;
    m_Now = frame.time;
    WatchResultForms();
    if (m_Phase == Phase::Done) return;
    // Gestures come before ads and deadlines, so fingers that are down are always moved on and
    // lifted, and no tap is injected in the middle of a drag or pinch.
    if (StepGesture()) return;
    if (AdOnScreen()) return;
    if (m_Now > m_Deadline && m_Phase == Phase::WaitForStage) {
        engine::Log::Error("Autoplay: no stage started.");
        Finish(false);
        return;
    }
    // These phases share one pattern: check the deadline, wait for the next step, then act once. A
    // step that finds nothing to tap simply returns and is tried again after kStepSeconds, until
    // the deadline.
    if (m_Phase == Phase::Result || m_Phase == Phase::WaitHome || InDailyPhase()) {
        if (m_Now > m_Deadline) {
            engine::Log::Error(m_Phase == Phase::Result    ? "Autoplay: the result form never offered its buttons."
                               : m_Phase == Phase::WaitHome ? "Autoplay: the home screen never opened."
                                                            : "Autoplay: the daily calendar did not go on.");
            Finish(false);
            return;
        }
        // The small tolerance keeps rounding in the added times from putting a due step off by one
        // more frame.
        if (m_Now + 1e-6 < m_NextAction) return;
        m_NextAction = m_Now + kStepSeconds;
        if (InDailyPhase()) {
            ActOnDaily();
        } else {
            ActOnResult();
        }
        return;
    }
    // A result form being loaded means it was asked for, in this frame or the last one;
    // the open's own events come only once its template has been read.
    if (m_Phase != Phase::WaitForStage) {
        for (UIFormId id : {UIFormId::StageSuccessForm, UIFormId::FailForm,
                            UIFormId::DailySuccessForm, UIFormId::ThemeFinForm}) {
            if (UIExtension::IsLoadingUIForm(id) || UIExtension::HasUIForm(id)) {
                OnResultRequested();
                return;
            }
        }
    }
    GameForm* form = OpenGameForm();
    if (m_Phase == Phase::WaitForStage) {
        // With a stage or a day already asked for, the home screen must be left alone while the
        // board loads. m_NextPicture is not tested here, because the album path may still have to
        // answer the question about playing a picture again.
        if (form == nullptr && m_NextStageId == 0 && !m_DailyTarget &&
            m_Now + 1e-6 >= m_NextAction) {
            // A returning player lands on the home screen: the calendar, the album or the
            // first unsolved stage.
            m_NextAction = m_Now + kStepSeconds;
            if (m_DailyDays > 0) {
                if (UIExtension::HasUIForm(UIFormId::HomeForm)) {
                    m_Phase = Phase::DailyPage;
                    m_Deadline = m_Now + kResultPatience;
                }
                return;
            }
            if (AlbumRun()) {
                StartFromAlbumPage();
            } else {
                StartFromHome();
            }
            return;
        }
        if (!NewStageReady(form)) return;
        const GameService& service = GameService::Instance();
        engine::Log::Info(service.CurGameMode == GameMode::SDTheme
                              ? "Autoplay: playing picture " +
                                    std::to_string(service.CurThemeStageId + 1) + " of album " +
                                    std::to_string(service.CurThemeId + 1)
                          : service.CurGameMode == GameMode::SpotDifferenceDaily
                              ? "Autoplay: playing the daily picture of " +
                                    service.CurDailyTime.Format("yyyy-MM-dd")
                              : "Autoplay: playing stage " + std::to_string(service.CurStageId));
        // The targets are dropped once their board is up, so they can't restrict a later wait. The
        // picture uses -1 for none, because 0 is a real index, the first picture.
        m_NextStageId = 0;
        m_NextPicture = -1;
        m_DailyTarget.reset();
        m_Phase = Phase::Guide;
        m_NextAction = m_Now + kStepSeconds;
        return;
    }
    // A decided stage plays out its ending; the result form request moves the run on.
    if (m_Phase == Phase::WaitDecision || (form != nullptr && StageDecided())) {
        m_Phase = Phase::WaitDecision;
        return;
    }
    if (form == nullptr || form->PatchCount() == 0) return;
    if (m_Now + 1e-6 < m_NextAction) return;
    m_NextAction = m_Now + kStepSeconds;
    Act(*form);
}

// Taps one button of the form and returns true only if a tap was injected. False covers a form
// that is not open, a missing button and one that is not interactable, so callers can try again on
// a later step.
bool Autoplay::TapButtonOf(UIFormId id, std::initializer_list<const char*> names) {
    UGuiForm* form = UIExtension::GetUIForm(id);
    if (form == nullptr) return false;
    const auto buttons = form->GetNode().GetComponentsInChildren<engine::Button>(false);
    // The names form the outer loop, so their order is the order of preference: with {"CloseBtn",
    // "OkBtn"}, OkBtn is tapped only if no CloseBtn can be.
    for (const char* name : names) {
        for (engine::Button* button : buttons) {
            if (button->GetNode().Name() != name || !button->IsInteractable()) continue;
            engine::Log::Info(std::string("Autoplay: ") + name + " of " + ToString(id));
            const auto& rect = button->GetNode().Transform();
            Tap(rect.LocalToWorld(rect.GetRect().Center()));
            return true;
        }
    }
    return false;
}

// Returns true while a reward card or an ad covers the screen, which makes Update skip everything
// after it. m_AdSeenAt holds the time the cover was first seen, or -1 when there is none.
bool Autoplay::AdOnScreen() {
    engine::Node* panel = m_App.Root().FindInDescendants("VideoNode");
    engine::Node* card = m_App.Root().FindInDescendants("RewardCard");
    if (card != nullptr && card->ActiveInHierarchy()) {
        // The desktop's reward card is read for a moment, then collected.
        if (m_AdSeenAt < 0) m_AdSeenAt = m_Now;
        if (engine::Node* collect = card->Find("Panel/CollectBtn");
            collect != nullptr && m_Now - m_AdSeenAt >= kStepSeconds) {
            engine::Log::Info("Autoplay: collects the reward");
            // Starts the wait afresh: if the card is still there on the next frame, a full step
            // passes before it is tapped again.
            m_AdSeenAt = -1.0;
            Tap(collect->Transform().LocalToWorld(collect->Transform().GetRect().Center()));
        }
        // Each covered frame moves the deadline on by its own length. If 4 s were left when the
        // card came up, 4 s are still left when it goes.
        m_Deadline += m_LastFrame;
        m_NextAction = std::max(m_NextAction, m_Now + kStepSeconds);
        return true;
    }
    if (panel == nullptr || !panel->ActiveInHierarchy()) {
        m_AdSeenAt = -1.0;
        return false;
    }
    // A full-screen ad is watched for a moment, then closed the way a player closes it; a
    // rewarded one ends by itself once its countdown ran out.
    if (m_AdSeenAt < 0) m_AdSeenAt = m_Now;
    // Each lookup may give null, and then nothing is tapped: the ad is only waited out.
    engine::Node* close = panel->Find("Node/CloseButton");
    auto* label = close != nullptr ? close->Find("Text") : nullptr;
    auto* text = label != nullptr ? label->GetComponent<engine::Text>() : nullptr;
    if (text != nullptr && text->GetText() == "Close" && m_Now - m_AdSeenAt >= kStepSeconds * 2) {
        engine::Log::Info("Autoplay: closes the ad");
        // Restarts the wait, so an ad that stays after the tap is tapped again two steps later and
        // not on every frame.
        m_AdSeenAt = m_Now;
        const auto& rect = close->Transform();
        Tap(rect.LocalToWorld(rect.GetRect().Center()));
    }
    // The stage's own clocks do not count the time an ad covers the screen.
    m_Deadline += m_LastFrame;
    m_NextAction = std::max(m_NextAction, m_Now + kStepSeconds);
    return true;
}

// Makes at most one tap per call. If neither the start button nor the stage's cell can be tapped,
// the call changes nothing, and Update repeats it each step until the deadline for a stage ends
// the run.
void Autoplay::StartFromHome() {
    if (!UIExtension::HasUIForm(UIFormId::HomeForm) || LoadingScreenShowing()) return;
    if (TapButtonOf(UIFormId::HomeForm, {"MainStartBtn"})) return;
    // The start button hides while the first unsolved stage's own cell is in view.
    const int first = GameService::Instance().FirstUnsolvedStageID();
    // Having no unsolved stage ends the run as not won, since nothing was played to the end from
    // here.
    if (first <= 0) {
        engine::Log::Info("Autoplay: every stage is solved; nothing left to play.");
        Finish(false);
        return;
    }
    UGuiForm* home = UIExtension::GetUIForm(UIFormId::HomeForm);
    for (StageBtn* cell : home->GetNode().GetComponentsInChildren<StageBtn>(false)) {
        engine::Button* button = cell->Btn();
        if (cell->StageId() != first || button == nullptr || !button->IsInteractable()) continue;
        engine::Log::Info("Autoplay: stage " + std::to_string(first) + " on the home screen");
        const auto& rect = button->GetNode().Transform();
        Tap(rect.LocalToWorld(rect.GetRect().Center()));
        return;
    }
}

// Goes from the innermost screen outwards: the question about playing again, then the open album,
// then the home screen's album page, then the menu button leading there. Each call taps at most
// once, and the next step looks at the screens anew.
void Autoplay::StartFromAlbumPage() {
    if (LoadingScreenShowing()) return;
    // A picture played before asks whether to play it again: yes.
    if (TapButtonOf(UIFormId::RepeatPlayForm, {"PlayBtn"})) return;
    if (TapButtonOf(UIFormId::RepeatPlayNoScoreForm, {"PlayBtn"})) return;
    GameService& service = GameService::Instance();
    if (UGuiForm* album = UIExtension::GetUIForm(UIFormId::ThemeAtlasForm)) {
        for (ThemeBtn* cell : album->GetNode().GetComponentsInChildren<ThemeBtn>(false)) {
            engine::Button* button = cell->Button();
            // The number of pictures won is the zero-based index of the next one: after 2 wins the
            // cell with id 2 is tapped, logged as picture 3.
            if (cell->StageId() != m_AlbumWon || button == nullptr) continue;
            engine::Log::Info("Autoplay: picture " + std::to_string(m_AlbumWon + 1) +
                              " of the album");
            m_NextPicture = m_AlbumWon;
            const auto& rect = button->GetNode().Transform();
            Tap(rect.LocalToWorld(rect.GetRect().Center()));
            return;
        }
        // The album is open but its cell was not found, so this step only waits and does not tap
        // the home screen.
        return;
    }
    if (!UIExtension::HasUIForm(UIFormId::HomeForm)) return;
    if (service.curHomeNode != HomeNode::Theme) {
        TapButtonOf(UIFormId::HomeForm, {"MenuBtn2"});
        return;
    }
    // The first free album in list order is used, and ID ties it to its item on the page.
    const auto free = std::find_if(service.AllThemeList.begin(), service.AllThemeList.end(),
                                   [](const ThemeAtlasData& theme) { return theme.IsFree; });
    if (free == service.AllThemeList.end()) {
        engine::Log::Error("Autoplay: there is no free album.");
        Finish(false);
        return;
    }
    UGuiForm* home = UIExtension::GetUIForm(UIFormId::HomeForm);
    for (Themeitem* item : home->GetNode().GetComponentsInChildren<Themeitem>(false)) {
        if (!item->HasData() || item->Data().ID != free->ID || item->Button() == nullptr) continue;
        engine::Log::Info("Autoplay: album " + std::to_string(free->ID + 1));
        const auto& rect = item->GetNode().Transform();
        Tap(rect.LocalToWorld(rect.GetRect().Center()));
        return;
    }
}

// m_AlbumWon already includes the picture just won. For a run of 2 pictures, the first win gives 1
// < 2 and taps "Next"; the second gives 2 < 2, which is false, and goes back.
void Autoplay::ActOnThemeResult() {
    if (m_AlbumWon < m_AlbumPictures) {
        // Read before the tap, so it counts from the picture just won: from index 0 the run waits
        // for index 1. It is stored only if the tap was made.
        const int next = GameService::Instance().CurThemeStageId + 1;
        if (!TapButtonOf(UIFormId::ThemeFinForm, {"NextBtn"})) return;
        m_NextPicture = next;
        // Act pinches only while this is 0, so the reset allows one pinch on the next picture.
        m_PinchStep = 0;
        m_Phase = Phase::WaitForStage;
        m_Deadline = m_Now + kResultPatience;
        return;
    }
    if (!TapButtonOf(UIFormId::ThemeFinForm, {"BackBtn"})) return;
    m_Phase = Phase::WaitHome;
    m_Deadline = m_Now + kResultPatience;
}

// Serves two phases. In WaitHome it waits for the screen the run should end on or go on from; in
// Result it clears dialogs first and then taps the button of whichever result form is open.
void Autoplay::ActOnResult() {
    if (m_Phase == Phase::WaitHome) {
        if (AlbumRun() && m_AlbumWon >= m_AlbumPictures) {
            if (UIExtension::HasUIForm(UIFormId::ThemeAtlasForm) && !LoadingScreenShowing()) {
                engine::Log::Info("Autoplay: back on the album after " +
                                  std::to_string(m_AlbumWon) + " won pictures.");
                m_ReachedAlbum = true;
                Finish(true);
            }
            return;
        }
        // Reached while album pictures are still to be won. Going back to WaitForStage lets Update
        // call StartFromAlbumPage, as no game form is open on the home screen.
        if (AlbumRun() && UIExtension::HasUIForm(UIFormId::HomeForm) && !LoadingScreenShowing()) {
            // The tutorial is behind the player: now for the album.
            m_Phase = Phase::WaitForStage;
            m_NextAction = m_Now + kStepSeconds;
            m_Deadline = m_Now + kResultPatience;
            return;
        }
        if (UIExtension::HasUIForm(UIFormId::HomeForm) && !LoadingScreenShowing()) {
            engine::Log::Info("Autoplay: back on the home screen after " +
                              std::to_string(m_StagesWon) + " won stages.");
            m_ReachedHome = true;
            if (m_DailyDays > 0) {
                m_Phase = Phase::DailyPage;
                m_Deadline = m_Now + kResultPatience;
                return;
            }
            Finish(true);
        }
        return;
    }
    // Dialogs over the result first: the picture is liked, other prompts are declined.
    if (TapButtonOf(UIFormId::LevelEvaluateForm, {"LikeBtn"})) return;
    if (TapButtonOf(UIFormId::RateForm, {"NotNowBtn", "CancelBtn", "CloseBtn"})) return;
    if (TapButtonOf(UIFormId::TipsForm, {"CloseBtn", "OkBtn"})) return;
    if (TapButtonOf(UIFormId::IntIncentiveForm, {"CloseBtn"})) return;
    for (UIFormId id : {UIFormId::LevelEvaluateForm, UIFormId::RateForm, UIFormId::TipsForm,
                        UIFormId::IntIncentiveForm}) {
        if (UIExtension::HasUIForm(id)) return;  // still animating: wait for its buttons
    }
    if (UIExtension::HasUIForm(UIFormId::ThemeFinForm)) {
        ActOnThemeResult();
        return;
    }
    if (UIExtension::HasUIForm(UIFormId::DailySuccessForm)) {
        // The day is collected; its badge flies into the calendar.
        if (!TapButtonOf(UIFormId::DailySuccessForm, {"CollectBtn"})) return;
        m_Phase = Phase::DailyReturn;
        m_Deadline = m_Now + kResultPatience;
        return;
    }
    auto* success =
        dynamic_cast<StageSuccessForm*>(UIExtension::GetUIForm(UIFormId::StageSuccessForm));
    // The form can exist before its buttons are shown, so this returns and leaves the phase alone
    // until a later step finds them.
    if (success == nullptr || !success->ButtonsShown()) return;
    // The win just made is already counted. With m_Stages 3, "Next" is tapped after wins 1 and 2,
    // and the home button after win 3.
    if (m_StagesWon < m_Stages) {
        const int next = GameService::Instance().CurStageId + 1;
        if (!TapButtonOf(UIFormId::StageSuccessForm, {"NextBtn"})) return;
        // Set only after a successful tap. NewStageReady then refuses the old board: after stage 7
        // it waits until the current stage is 8.
        m_NextStageId = next;
        m_PinchStep = 0;
        m_Phase = Phase::WaitForStage;
        m_Deadline = m_Now + kResultPatience;
        return;
    }
    if (!TapButtonOf(UIFormId::StageSuccessForm, {"HomeBtn"})) return;
    m_Phase = Phase::WaitHome;
    m_Deadline = m_Now + kResultPatience;
}

// Handles the daily phases outside a stage. After a collected day, DailyReturn waits until cups
// and animations are over, DailyPage picks and starts the next day, and DailyAwards ends the run
// once the awards form is open.
void Autoplay::ActOnDaily() {
    if (m_Phase == Phase::DailyAwards) {
        if (!UIExtension::HasUIForm(UIFormId::AwardsForm)) return;
        engine::Log::Info("Autoplay: the awards are open after " + std::to_string(m_DaysWon) +
                          " days and " + std::to_string(m_CupsCollected) + " cups.");
        Finish(m_DaysWon >= m_DailyDays);
        return;
    }
    auto* home = dynamic_cast<HomeForm*>(UIExtension::GetUIForm(UIFormId::HomeForm));
    if (m_Phase == Phase::DailyReturn) {
        if (auto* cup = dynamic_cast<GetCupForm*>(UIExtension::GetUIForm(UIFormId::GetCupForm))) {
            // A cup is counted only when its button was tapped. As long as the cup form exists the
            // step ends here, so the calendar is not touched.
            if (cup->Shown() && TapButtonOf(UIFormId::GetCupForm, {"CollectBtn"})) ++m_CupsCollected;
            return;
        }
        // All of these must be over before the calendar is used: the day's result, a cup form
        // still loading, a loading screen, the page's animation and the player's new-daily flag.
        if (UIExtension::HasUIForm(UIFormId::DailySuccessForm) ||
            UIExtension::IsLoadingUIForm(UIFormId::GetCupForm) || home == nullptr ||
            LoadingScreenShowing() || home->DailyPage().IsAnim() ||
            PlayerService::Instance().IsPassNewDaily) {
            return;
        }
        // Goes straight on to the calendar in this same step, with a fresh deadline for the page.
        m_Phase = Phase::DailyPage;
        m_Deadline = m_Now + kResultPatience;
    }
    if (home == nullptr || LoadingScreenShowing()) return;
    ActOnDailyPage();
}

// Needs an open home form, which ActOnDaily has checked just before the call. One call makes at
// most one tap: open the page, pick the day, play it, go a month back or open the awards.
void Autoplay::ActOnDailyPage() {
    auto* home = dynamic_cast<HomeForm*>(UIExtension::GetUIForm(UIFormId::HomeForm));
    engine::Node* pageNode = home->DailyPageNode();
    if (pageNode == nullptr || !pageNode->ActiveInHierarchy()) {
        TapButtonOf(UIFormId::HomeForm, {"MenuBtn0"});
        return;
    }
    HomeDailyPage& page = home->DailyPage();
    if (page.IsAnim() || page.CurCalendarNode() == nullptr) return;
    // Checked before a day is chosen, so no further day is started once enough are won. The phase
    // changes only if the cup button took the tap.
    if (m_DaysWon >= m_DailyDays) {
        if (TapButtonOf(UIFormId::HomeForm, {"CupBtn"})) {
            m_Phase = Phase::DailyAwards;
            m_Deadline = m_Now + kResultPatience;
        }
        return;
    }
    DayItem* day = page.CurSelectDayItem();
    if (day != nullptr && day->Playable() && !day->Finished()) {
        if (!m_DayTapped) {
            // The day is picked on the calendar, then played.
            m_DayTapped = true;
            engine::Log::Info("Autoplay: picks " + day->Date().Format("yyyy-MM-dd"));
            const auto& rect = day->GetNode().Transform();
            Tap(rect.LocalToWorld(rect.GetRect().Center()));
            return;
        }
        // Cleared before the play button is tried, so if that can't be tapped yet, the next step
        // picks the day again and then tries once more.
        m_DayTapped = false;
        if (!TapButtonOf(UIFormId::HomeForm, {"DailyPlayBtn"})) return;
        // Makes NewStageReady wait for this date's board, and keeps Update from going back to the
        // home screen's buttons while it loads.
        m_DailyTarget = day->Date();
        m_PinchStep = 0;
        m_Phase = Phase::WaitForStage;
        m_Deadline = m_Now + kResultPatience;
        return;
    }
    // Every playable day of this month is done: a month back.
    if (!TapButtonOf(UIFormId::HomeForm, {"PrevMonthBtn"})) {
        engine::Log::Error("Autoplay: no earlier day is left to play.");
        Finish(false);
    }
}

// Makes one move on the board per step. The order matters: tutorial overlays come first, then the
// wrong taps, then the pinch over the last difference, and only then ordinary taps, with a pan
// when no unfound difference is in view.
void Autoplay::Act(GameForm& form) {
    // The tutorial comes first: its overlay opens over the first difference, and later it
    // asks for the hint button.
    if (UIExtension::HasUIForm(UIFormId::GuideForm)) {
        TapNextDifference(form);
        return;
    }
    if (engine::Node* mask = form.GetNode().Find("TipsGuideMask");
        mask != nullptr && mask->ActiveInHierarchy()) {
        Tap(form.HintButton()->Transform().LocalToWorld(
            form.HintButton()->Transform().GetRect().Center()));
        return;
    }
    if (m_WrongLeft > 0) {
        engine::Vec2 point;
        // A wrong tap is used up only if an empty point was found. Otherwise the rest are given
        // up, so the run can go on to the differences.
        if (EmptyPoint(form, point)) {
            --m_WrongLeft;
            Tap(point);
            return;
        }
        m_WrongLeft = 0;
    }
    // One pinch, over the last difference, just before it is tapped.
    if (m_PinchStep == 0 && UnfoundCount(form) == 1) {
        Pinch(form);
        return;
    }
    if (TapNextDifference(form)) return;
    if (UnfoundCount(form) > 0) {
        PanToNextDifference(form);
        return;
    }
    // Nothing is left to find: no more moves are made while the result form is awaited.
    m_Phase = Phase::WaitDecision;
}

// Prepares a drag for the first unfound slot of picture 1. Nothing is injected here: StepGesture
// plays the drag from the next update on.
void Autoplay::PanToNextDifference(GameForm& form) {
    // A zoomed picture hides its edges: drag it so the next difference comes into view.
    for (int slot = 0; slot < form.PatchCount(); ++slot) {
        DifferentBtn* button = form.Different(1, slot);
        if (button == nullptr || button->IsClick()) continue;
        engine::Node* pic = form.Pic(1);
        engine::Node* viewport = pic->Parent() ? pic->Parent() : pic;
        const engine::Vec2 centre = viewport->Transform().WorldRect().Center();
        const engine::Vec2 target = button->ClickableWorldCenter();
        m_Drag.from = m_App.CanvasToScreen(centre);
        // The finger moves by the offset that would bring the target to the centre. With the
        // centre at (300, 300) and the target at (500, 250), it goes from (300, 300) to (100,
        // 350), 200 left and 50 up in y.
        m_Drag.to = m_App.CanvasToScreen(centre + (centre - target));
        m_Drag.frame = 0;
        engine::Log::Info("Autoplay: pan");
        return;
    }
}

// Counts on picture 1 only, as a slot stands for the same difference in both pictures. A slot
// without a button is not counted, so NewStageReady keeps waiting while buttons are missing.
int Autoplay::UnfoundCount(GameForm& form) const {
    int count = 0;
    for (int slot = 0; slot < form.PatchCount(); ++slot) {
        if (DifferentBtn* button = form.Different(1, slot); button != nullptr && !button->IsClick())
            ++count;
    }
    return count;
}

// Tries picture 1 and then picture 2, so a difference outside one viewport can still be tapped in
// the other. The centre is tested against the pic's parent, or the pic itself if it has none. out
// is written only on success.
bool Autoplay::VisibleCentre(GameForm& form, int slot, engine::Vec2& out) const {
    for (int picture = 1; picture <= 2; ++picture) {
        DifferentBtn* button = form.Different(picture, slot);
        engine::Node* pic = form.Pic(picture);
        if (button == nullptr || pic == nullptr) continue;
        const engine::Vec2 centre = button->ClickableWorldCenter();
        engine::Node* viewport = pic->Parent() ? pic->Parent() : pic;
        if (viewport->Transform().WorldRect().Contains(centre)) {
            out = centre;
            return true;
        }
    }
    return false;
}

// Takes the lowest unfound slot whose centre is in view, passing over hidden ones. False means
// that none is left or none is visible; Act tells the two apart with UnfoundCount.
bool Autoplay::TapNextDifference(GameForm& form) {
    for (int slot = 0; slot < form.PatchCount(); ++slot) {
        DifferentBtn* button = form.Different(1, slot);
        if (button == nullptr || button->IsClick()) continue;
        engine::Vec2 centre = button->ClickableWorldCenter();
        if (!VisibleCentre(form, slot, centre)) continue;
        Tap(centre);
        return true;
    }
    return false;
}

bool Autoplay::EmptyPoint(GameForm& form, engine::Vec2& out) const {
    // Far from every difference and its miss margin.
    constexpr float kMargin = 110.0f;
    // Tries a grid of points 40 apart, row by row, and takes the first clear one. For a difference
    // from x 200 to 260 on the same height, x from 120 to 360 is blocked, as it lies between 90
    // and 370; 80 and 400 are clear.
    for (float y = 40; y < GameForm::PicHeight; y += 40) {
        for (float x = 40; x < GameForm::PicWidth; x += 40) {
            bool clear = true;
            for (int k = 0; k < form.PatchCount() && clear; ++k) {
                const auto sprite =
                    form.Different(1, k)->GetNode().GetComponent<engine::Image>()->GetSprite();
                // A difference with no sprite or no picture rect has no known area and so blocks
                // no point.
                if (!sprite || !sprite->pictureRect) continue;
                const engine::Rect r = *sprite->pictureRect;
                clear = !(x > r.x - kMargin && x < r.XMax() + kMargin && y > r.y - kMargin &&
                          y < r.YMax() + kMargin);
            }
            if (clear) {
                out = PictureToCanvas(form, 1, {x, y});
                return true;
            }
        }
    }
    return false;
}

// Takes a canvas point and converts it to screen coordinates for the input. Press and release are
// injected in one call at the same spot, so a tap needs no later frames, unlike drags and pinches.
void Autoplay::Tap(engine::Vec2 canvasPoint) {
    // OnResultRequested logs the time from this moment to the result.
    m_LastTapTime = m_Now;
    engine::Log::Info("Autoplay: tap at (" + std::to_string(static_cast<int>(canvasPoint.x)) +
                      ", " + std::to_string(static_cast<int>(canvasPoint.y)) + ")");
    const engine::Vec2 screen = m_App.CanvasToScreen(canvasPoint);
    m_App.Input().InjectPointerDown(0, screen);
    m_App.Input().InjectPointerUp(0, screen);
}

// Only sets up the gesture; StepGesture moves the fingers from the next update on. Act calls it
// with exactly one unfound difference, so the loop finds a single centre.
void Autoplay::Pinch(GameForm& form) {
    // Two fingers spread over the last unfound difference, as a player zooms in on it.
    engine::Vec2 centre{};
    for (int slot = 0; slot < form.PatchCount(); ++slot) {
        if (DifferentBtn* button = form.Different(1, slot);
            button != nullptr && !button->IsClick()) {
            centre = button->ClickableWorldCenter();
        }
    }
    m_Gesture.centre = m_App.CanvasToScreen(centre);
    // Distances of each finger from the centre, in screen units. The gap between the fingers grows
    // from 120 to 180, which is 1.5 times as wide.
    m_Gesture.from = 60.0f;
    m_Gesture.to = 90.0f;
    m_Gesture.frame = 0;
    ++m_PinchStep;
    engine::Log::Info("Autoplay: pinch");
}

// Plays one frame of a running drag or pinch and returns true if it used the frame. Act starts at
// most one of them and is not reached while one runs, so they never overlap and can share pointer
// 1. A frame counter of -1 means idle.
bool Autoplay::StepGesture() {
    constexpr int kFrames = 12;
    if (m_Drag.frame >= 0) {
        // Frame 0 presses, frames 1 to 12 move and frame 13 lifts, 14 updates in all. The cap at 1
        // makes the finger lift at the end point, since 13 / 12 would pass it.
        const float t = std::min(static_cast<float>(m_Drag.frame) / kFrames, 1.0f);
        const engine::Vec2 at = m_Drag.from + (m_Drag.to - m_Drag.from) * t;
        auto& input = m_App.Input();
        if (m_Drag.frame == 0) {
            input.InjectPointerDown(1, at);
        } else if (m_Drag.frame <= kFrames) {
            input.InjectPointerMove(1, at);
        } else {
            input.InjectPointerUp(1, at);
            m_Drag.frame = -1;
            return true;
        }
        ++m_Drag.frame;
        return true;
    }
    if (m_Gesture.frame < 0) return false;
    const float t = static_cast<float>(m_Gesture.frame) / kFrames;
    // From 60 to 90, frame 6 gives 60 + 30 * 0.5 = 75 and frame 12 gives 90; the cap holds 90 for
    // the lift on frame 13.
    const float radius = m_Gesture.from + (m_Gesture.to - m_Gesture.from) * std::min(t, 1.0f);
    const engine::Vec2 a = m_Gesture.centre + engine::Vec2{radius, 0};
    const engine::Vec2 b = m_Gesture.centre - engine::Vec2{radius, 0};
    auto& input = m_App.Input();
    if (m_Gesture.frame == 0) {
        input.InjectPointerDown(1, a);
        input.InjectPointerDown(2, b);
    } else if (m_Gesture.frame <= kFrames) {
        input.InjectPointerMove(1, a);
        input.InjectPointerMove(2, b);
    } else {
        input.InjectPointerUp(1, a);
        input.InjectPointerUp(2, b);
        // Both fingers are up before the gesture is marked idle. The frame still counts as used,
        // so the next action comes on a later update at the earliest.
        m_Gesture.frame = -1;
        return true;
    }
    ++m_Gesture.frame;
    return true;
}

}  // namespace game
