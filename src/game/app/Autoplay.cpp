#include "game/app/Autoplay.h"

#include <algorithm>

#include "engine/App.h"
#include "engine/FrameTime.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"
#include "framework/EventSystem.h"
#include "framework/OpenUIFormFailureEventArgs.h"
#include "framework/OpenUIFormSuccessEventArgs.h"
#include "framework/UIForm.h"
#include "game/app/GameEntry.h"
#include "game/data/QKUIFormInfo.h"
#include "game/gameplay/DifferentBtn.h"
#include "game/gameplay/GameForm.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/GameState.h"
#include "game/ui/UIExtension.h"

namespace game {
namespace {

GameForm* OpenGameForm() { return dynamic_cast<GameForm*>(UIExtension::GetUIForm(UIFormId::GameForm)); }

engine::Vec2 PictureToCanvas(GameForm& form, int picture, engine::Vec2 p) {
    const auto& rect = form.Pic(picture)->Transform();
    return rect.LocalToWorld(rect.GetRect().Min() + p);
}

}  // namespace

Autoplay::Autoplay(engine::App& app, int wrongTaps) : m_App(app), m_WrongLeft(wrongTaps) {
    m_Hook = m_App.AddUpdateHook([this](const engine::FrameTime& frame) { Update(frame); }, 100);
}

Autoplay::~Autoplay() {
    m_App.RemoveUpdateHook(m_Hook);
    if (m_Subscribed && GameEntry::HasCore()) {
        GameEntry::Event().Unsubscribe(framework::OpenUIFormSuccessEventArgs::EventId, {this, 1});
        GameEntry::Event().Unsubscribe(framework::OpenUIFormFailureEventArgs::EventId, {this, 2});
    }
}

void Autoplay::WatchResultForms() {
    if (m_Subscribed || !GameEntry::HasCore()) return;
    m_Subscribed = true;
    // The stage is over for the player once its result form is asked for, whether that
    // form opens or not.
    const auto isResult = [](const std::string& asset) {
        for (UIFormId id : {UIFormId::StageSuccessForm, UIFormId::FailForm, UIFormId::DailySuccessForm,
                            UIFormId::ThemeFinForm}) {
            const QKUIFormInfo* row = UIExtension::GetUIFormInfo(id);
            if (row != nullptr && UIExtensionBase::AssetPath(*row) == asset) return true;
        }
        return false;
    };
    GameEntry::Event().Subscribe(framework::OpenUIFormSuccessEventArgs::EventId, {this, 1},
                                 [this, isResult](const void*, const framework::GameEventArgs& e) {
                                     const auto& args = static_cast<const framework::OpenUIFormSuccessEventArgs&>(e);
                                     if (args.Form && isResult(args.Form->UIFormAssetName())) OnResultRequested();
                                 });
    GameEntry::Event().Subscribe(framework::OpenUIFormFailureEventArgs::EventId, {this, 2},
                                 [this, isResult](const void*, const framework::GameEventArgs& e) {
                                     const auto& args = static_cast<const framework::OpenUIFormFailureEventArgs&>(e);
                                     if (isResult(args.UIFormAssetName)) OnResultRequested();
                                 });
}

void Autoplay::OnResultRequested() {
    if (m_Phase == Phase::Done) return;
    m_Won = GameService::Instance().CheckGameEnd() == GameState::Success;
    m_DecidedTime = m_Now;
    m_Phase = Phase::Done;
    engine::Log::Info(std::string("Autoplay: the stage is ") + (m_Won ? "won." : "lost.") + " Its last tap was " +
                      std::to_string(m_DecidedTime - m_LastTapTime) + " s before the result.");
}

bool Autoplay::StageDecided() const { return GameService::Instance().CheckGameEnd() != GameState::Continue; }

void Autoplay::Update(const engine::FrameTime& frame) {
    m_Now = frame.time;
    WatchResultForms();
    if (m_Phase == Phase::Done) return;
    // A result form being loaded means it was asked for, in this frame or the last one;
    // the open's own events come only once its template has been read.
    for (UIFormId id : {UIFormId::StageSuccessForm, UIFormId::FailForm, UIFormId::DailySuccessForm,
                        UIFormId::ThemeFinForm}) {
        if (UIExtension::IsLoadingUIForm(id) || UIExtension::HasUIForm(id)) {
            OnResultRequested();
            return;
        }
    }
    GameForm* form = OpenGameForm();
    // A decided stage plays out its ending; the result form request finishes the run.
    if (m_Phase == Phase::WaitDecision || (form != nullptr && m_Phase != Phase::WaitForStage && StageDecided())) {
        m_Phase = Phase::WaitDecision;
        return;
    }
    if (StepGesture()) return;
    if (form == nullptr || form->PatchCount() == 0) return;
    if (m_Phase == Phase::WaitForStage) {
        m_Phase = Phase::Guide;
        m_NextAction = m_Now + kStepSeconds;
        return;
    }
    if (m_Now + 1e-6 < m_NextAction) return;
    m_NextAction = m_Now + kStepSeconds;
    Act(*form);
}

void Autoplay::Act(GameForm& form) {
    // The tutorial comes first: its overlay opens over the first difference, and later it
    // asks for the hint button.
    if (UIExtension::HasUIForm(UIFormId::GuideForm)) {
        TapNextDifference(form);
        return;
    }
    if (engine::Node* mask = form.GetNode().Find("TipsGuideMask"); mask != nullptr && mask->ActiveInHierarchy()) {
        Tap(form.HintButton()->Transform().LocalToWorld(form.HintButton()->Transform().GetRect().Center()));
        return;
    }
    if (m_WrongLeft > 0) {
        engine::Vec2 point;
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
    m_Phase = Phase::WaitDecision;
}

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
        m_Drag.to = m_App.CanvasToScreen(centre + (centre - target));
        m_Drag.frame = 0;
        engine::Log::Info("Autoplay: pan");
        return;
    }
}

int Autoplay::UnfoundCount(GameForm& form) const {
    int count = 0;
    for (int slot = 0; slot < form.PatchCount(); ++slot) {
        if (DifferentBtn* button = form.Different(1, slot); button != nullptr && !button->IsClick()) ++count;
    }
    return count;
}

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
    for (float y = 40; y < GameForm::PicHeight; y += 40) {
        for (float x = 40; x < GameForm::PicWidth; x += 40) {
            bool clear = true;
            for (int k = 0; k < form.PatchCount() && clear; ++k) {
                const auto sprite = form.Different(1, k)->GetNode().GetComponent<engine::Image>()->GetSprite();
                if (!sprite || !sprite->pictureRect) continue;
                const engine::Rect r = *sprite->pictureRect;
                clear = !(x > r.x - kMargin && x < r.XMax() + kMargin && y > r.y - kMargin && y < r.YMax() + kMargin);
            }
            if (clear) {
                out = PictureToCanvas(form, 1, {x, y});
                return true;
            }
        }
    }
    return false;
}

void Autoplay::Tap(engine::Vec2 canvasPoint) {
    m_LastTapTime = m_Now;
    engine::Log::Info("Autoplay: tap at (" + std::to_string(static_cast<int>(canvasPoint.x)) + ", " +
                      std::to_string(static_cast<int>(canvasPoint.y)) + ")");
    const engine::Vec2 screen = m_App.CanvasToScreen(canvasPoint);
    m_App.Input().InjectPointerDown(0, screen);
    m_App.Input().InjectPointerUp(0, screen);
}

void Autoplay::Pinch(GameForm& form) {
    // Two fingers spread over the last unfound difference, as a player zooms in on it.
    engine::Vec2 centre{};
    for (int slot = 0; slot < form.PatchCount(); ++slot) {
        if (DifferentBtn* button = form.Different(1, slot); button != nullptr && !button->IsClick()) {
            centre = button->ClickableWorldCenter();
        }
    }
    m_Gesture.centre = m_App.CanvasToScreen(centre);
    m_Gesture.from = 60.0f;
    m_Gesture.to = 90.0f;
    m_Gesture.frame = 0;
    ++m_PinchStep;
    engine::Log::Info("Autoplay: pinch");
}

bool Autoplay::StepGesture() {
    constexpr int kFrames = 12;
    if (m_Drag.frame >= 0) {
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
        m_Gesture.frame = -1;
        return true;
    }
    ++m_Gesture.frame;
    return true;
}

}  // namespace game
