/*
 * Places one hint marker over a picture and runs its animation. ShowTips stops what the last
 * marker left running, moves and activates the node, then flips the finger image on a timer or
 * scales the icon with an endless tween. The two image getters look up their child by name and
 * keep the pointer once it is found. HideTips stops both kinds of animation, while OnDisable stops
 * the timer, and a new ShowTips call is what starts either again.
 */
#include "game/gameplay/TipsNode.h"

#include <string>

#include "engine/App.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/NodeTweens.h"
#include "engine/TimerManager.h"
#include "engine/TweenManager.h"
#include "game/ui/UIUtils.h"

namespace game {

namespace {

// Icon 7 gives "Game/ui_Game_icon_7". The pattern repeats FingerFormat by hand, so a change to one
// needs the other.
std::string FingerPath(int icon) {
    return "Game/ui_Game_icon_" + std::to_string(icon);
}

constexpr int kFingerSpread = 7;
constexpr int kFingerPinch = 11;
constexpr int kFingerPoint = 8;

}  // namespace

// A failed lookup is not remembered: the next call searches again, and callers must accept null.
engine::Image* TipsNode::TipsIcon() {
    if (m_TipsIcon == nullptr) {
        if (engine::Node* n = GetNode().FindChild("TipsIcon"))
            m_TipsIcon = n->GetComponent<engine::Image>();
    }
    return m_TipsIcon;
}

engine::Image* TipsNode::Finger() {
    if (m_Finger == nullptr) {
        if (engine::Node* n = GetNode().FindChild("Finger"))
            m_Finger = n->GetComponent<engine::Image>();
    }
    return m_Finger;
}

void TipsNode::StopAnimations() {
    tween.Kill();
    m_FingerTimer.Cancel();
    // Tweens on the icon's node are killed too, including any that the tween handle does not refer
    // to.
    if (engine::App* app = engine::App::Current()) {
        if (engine::Image* icon = TipsIcon())
            engine::NodeTweens::Kill(app->Tweens(), icon->GetNode());
    }
}

void TipsNode::ShowFinger(int icon, engine::Vec2 at) {
    engine::Image* finger = Finger();
    if (finger == nullptr) return;
    finger->GetNode().SetActive(true);
    finger->GetNode().Transform().SetAnchoredPosition(at);
    UIUtils::ReplaceImageAtlasInModules(finger, FingerPath(icon));
}

void TipsNode::ShowTips(TipsType tipsType, engine::Vec2 pos) {
    // This must come first: a Zoom timer still running would go on swapping the finger image under
    // a Click marker.
    StopAnimations();
    mTipsType = tipsType;
    GetNode().Transform().SetPosition(pos);
    GetNode().SetActive(true);
    engine::App* app = engine::App::Current();
    engine::Image* icon = TipsIcon();
    if (tipsType == TipsType::Zoom) {
        if (icon) icon->GetNode().SetActive(false);
        ShowFinger(kFingerSpread, {55, -92});
        m_FingerOpen = true;
        if (app == nullptr) return;
        // The finger flips between spread and pinched on the real clock until it is hidden.
        m_FingerTimer = app->Timers().Repeat(
            1.0 / 3.0,
            [this] {
                engine::Image* finger = Finger();
                if (finger == nullptr || !finger->GetNode().ActiveInHierarchy()) {
                    m_FingerTimer.Cancel();
                    return;
                }
                // ShowTips starts with icon 7 on show, so the first tick brings icon 11 and the
                // second brings 7 back.
                m_FingerOpen = !m_FingerOpen;
                UIUtils::ReplaceImageAtlasInModules(
                    finger, FingerPath(m_FingerOpen ? kFingerSpread : kFingerPinch));
            },
            engine::TimerManager::kForever, engine::TimerManager::Clock::Real,
            engine::TimerManager::OwnedBy(GetNode()));
        return;
    }
    if (tipsType != TipsType::Click) return;
    if (icon) {
        // A killed pulse can leave the icon partly scaled, so the new one starts from full size.
        icon->GetNode().Transform().SetLocalScale(1.0f);
        icon->GetNode().SetActive(true);
        if (app) {
            tween = engine::NodeTweens::Scale(app->Tweens(), icon->GetNode(), 0.65f, 1.5f);
            tween.SetEase(engine::Ease::InOutQuad)
                .SetLoops(engine::Tween::kInfinite, engine::LoopType::Yoyo);
        }
    }
    ShowFinger(kFingerPoint, {49, -166});
}

void TipsNode::HideTips() {
    mTipsType = TipsType::None;
    StopAnimations();
    GetNode().SetActive(false);
}

void TipsNode::OnDisable() {
    m_FingerTimer.Cancel();
}

}  // namespace game
