/*
 * Prepares a game form when it is created, moves it in the drawing order and closes it.
 * Initialising sets up the canvas and the stretch first, then the notch inset, then the background
 * that depends on the inset. Depth changes are applied as one difference to the form's canvas and
 * to those nested below it. Closing ends in UIExtension::CloseUIForm, directly or from a timer,
 * and the form's own address is the key under which its timers and tweens are cancelled.
 */
#include "game/ui/UGuiForm.h"

#include "engine/App.h"
#include "engine/Canvas.h"
#include "engine/Node.h"
#include "engine/TimerManager.h"
#include "engine/TweenManager.h"
#include "game/ui/FormOrientation.h"
#include "game/ui/UIExtension.h"

namespace game {
namespace {

// Walks the node and its descendants, adding the same `delta` to each canvas, so their order
// relative to one another is kept. Destroyed children are skipped along with what is below them.
void ShiftCanvases(engine::Node& node, int delta) {
    for (engine::Canvas* canvas : node.GetComponents<engine::Canvas>()) {
        canvas->SetSortingOrder(canvas->SortingOrder() + delta);
    }
    for (const auto& child : node.Children()) {
        if (!child->IsDestroyed()) ShiftCanvases(*child, delta);
    }
}

}  // namespace

void UGuiForm::OnInit(const std::any& userData) {
    UGuiFormBase::OnInit(userData);
    SetUpCanvas();
    engine::RectTransform& rect = Transform();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetAnchoredPosition({0, 0});
    rect.SetSizeDelta({0, 0});
    // Must be set before the two notch calls below, which both read it; the base class starts with
    // 44.
    mBangsHeight = 66.0f;
    OpeniPhoneX(rect);
    // The background comes after OpeniPhoneX because SetiPhoneXBg acts only once that call has
    // found a notch.
    engine::Node* bg = GetNode().FindChild("bgImage");
    if (bg == nullptr) bg = GetNode().FindChild("BgImage");
    if (bg != nullptr) SetiPhoneXBg(bg->Transform());
    // A column in landscape windows unless the form lays itself out for them.
    m_Orientation = GetNode().GetComponent<FormOrientation>();
    if (m_Orientation == nullptr) m_Orientation = GetNode().AddComponent<FormOrientation>();
}

void UGuiForm::OnOpen(const std::any& userData) {
    UGuiFormBase::OnOpen(userData);
    SetLeave(false);
}

void UGuiForm::OnClose(bool isShutdown, const std::any& userData) {
    StopAllRoutines();
    UGuiFormBase::OnClose(isShutdown, userData);
}

// The old order is read first, and only the difference is applied. With an original order of 5,
// group depth 2 and depth 3 in the group, the target is 20000 + 300 + 5 = 20305. From a current
// order of 20105 the delta is 200, so a nested canvas at 20107 moves to 20307.
void UGuiForm::OnDepthChanged(int uiGroupDepth, int depthInUIGroup) {
    const int oldDepth = Depth();
    UGuiFormBase::OnDepthChanged(uiGroupDepth, depthInUIGroup);
    const int delta = uiGroupDepth * 10000 + depthInUIGroup * DepthFactor + m_OriginalDepth - oldDepth;
    if (delta != 0) ShiftCanvases(GetNode(), delta);
}

void UGuiForm::StopAllRoutines() {
    engine::App* app = engine::App::Current();
    if (app == nullptr) return;
    app->Timers().CancelAll(RoutineOwner());
    app->Tweens().KillAll(RoutineOwner());
}

// Pending waits are cancelled before either path, so an earlier WaitClose can't close the form a
// second time.
void UGuiForm::Close(bool ignoreFade) {
    SetLeave(true);
    StopAllRoutines();
    if (ignoreFade) {
        UIExtension::CloseUIForm(*this);
        return;
    }
    WaitClose(1.0f);
}

// A new wait replaces the pending one, together with its action. Without an app there is no timer
// to wait on, so the form closes at once.
void UGuiForm::WaitClose(float waitTime, std::function<void()> action) {
    StopAllRoutines();
    engine::App* app = engine::App::Current();
    if (waitTime <= 0.0f || app == nullptr) {
        UIExtension::CloseUIForm(*this);
        return;
    }
    // The timer callback holds a raw `this`, so the node reference is tested before the form is
    // touched.
    engine::NodeRef self = GetNode().Ref();
    app->Timers().Once(
        waitTime,
        [this, self, action = std::move(action)] {
            if (!self) return;
            if (action) action();
            UIExtension::CloseUIForm(*this);
        },
        engine::TimerManager::Clock::Game,
        engine::TimerManager::Owner{RoutineOwner(), [self] { return static_cast<bool>(self); }});
}

}  // namespace game
