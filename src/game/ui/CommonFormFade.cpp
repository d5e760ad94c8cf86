/*
 * Drives one shared tween that scales and fades a panel, with the static flag, panel pointer and
 * generation number deciding who owns it. Play claims them and releases them on completion or
 * kill; Stop and Reset release them early. Each claim or early release raises the generation, so
 * handlers of an older tween see a mismatch and do nothing.
 */
#include "game/ui/CommonFormFade.h"

#include "engine/App.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NodeTweens.h"
#include "engine/TweenEase.h"
#include "engine/TweenManager.h"

namespace game {

namespace {

void Apply(engine::CanvasGroup& formCG, engine::Image* background, float scale, float alpha,
           float bgAlpha) {
    formCG.GetNode().Transform().SetLocalScale({scale, scale});
    formCG.SetAlpha(alpha);
    if (background == nullptr) return;
    engine::Color c = CommonFormFade::InitBgColor;
    c.a = bgAlpha;
    background->SetColor(c);
}

}  // namespace

engine::Tween CommonFormFade::Play(engine::CanvasGroup& formCG, engine::Image* background,
                                   bool isShow, std::function<void()> callback) {
    if (s_IsAniPlaying) {
        engine::Log::Warning("Ani is playing, please wait");
        return {};
    }
    engine::App* app = engine::App::Current();
    if (app == nullptr) return {};
    s_IsAniPlaying = true;
    const unsigned generation = ++s_Generation;
    s_Panel = &formCG;
    const float from = isShow ? 0.0f : 1.0f;
    const float to = isShow ? 1.0f : 0.0f;
    const engine::Ease ease = isShow ? engine::Ease::OutBack : engine::Ease::InBack;
    // Sets the first look at once, so the panel isn't seen in its old state before the tween's
    // first step.
    Apply(formCG, background, from, from, from * BgAlpha);
    engine::NodeRef bgRef = background ? background->GetNode().Ref() : engine::NodeRef{};
    engine::Node& panel = formCG.GetNode();
    engine::NodeRef panelRef = panel.Ref();
    s_Tween = engine::NodeTweens::Value(
        app->Tweens(), panel, 0.0f, 1.0f, Duration,
        [&formCG, background, bgRef, panelRef, from, to, ease](float t) {
            if (!panelRef) return;
            // Only the scale follows the back ease, which overshoots its range; alpha stays
            // linear. Halfway through showing, alpha is 0.5 and the background's is 0.35.
            const float scale = from + (to - from) * engine::EaseValue(ease, t);
            const float alpha = from + (to - from) * t;
            Apply(formCG, bgRef ? background : nullptr, scale, alpha, alpha * BgAlpha);
        });
    s_Tween.OnComplete([generation, cb = std::move(callback)] {
        if (generation != s_Generation) return;
        // The flag is cleared before the callback runs, so the callback can start the next fade
        // without being refused.
        s_IsAniPlaying = false;
        s_Panel = nullptr;
        if (cb) cb();
    });
    s_Tween.OnKill([generation] {
        if (generation != s_Generation) return;
        s_IsAniPlaying = false;
        s_Panel = nullptr;
    });
    return s_Tween;
}

void CommonFormFade::Stop(const engine::CanvasGroup& formCG) {
    // Another panel's fade is left running.
    if (s_Panel != &formCG) return;
    // Killing without completing: the follow-up of an interrupted fade never runs.
    ++s_Generation;
    s_Tween.Kill(false);
    s_IsAniPlaying = false;
    s_Panel = nullptr;
}

// A fade still running on the same panel would overwrite this look at its next step, so call Stop
// first.
void CommonFormFade::Snap(engine::CanvasGroup& formCG, engine::Image* background, bool shown) {
    const float v = shown ? 1.0f : 0.0f;
    Apply(formCG, background, v, v, v * BgAlpha);
}

void CommonFormFade::Reset() {
    ++s_Generation;
    s_Tween.Kill(false);
    s_IsAniPlaying = false;
    s_Panel = nullptr;
}

}  // namespace game
