#pragma once
// The fade every dialog uses to appear and to disappear: the panel pops in (or shrinks
// away) while its group alpha and the dimmed background follow, in a quarter of a second
// on the game clock. Only one fade runs at a time in the whole game; while it runs every
// animated button ignores clicks and a further fade request is refused.

#include <functional>

#include "engine/Math.h"
#include "engine/Tween.h"

namespace engine {
class CanvasGroup;
class Image;
}  // namespace engine

namespace game {

class CommonFormFade {
public:
    static constexpr float Duration = 0.25f;
    // Alpha of the dimmed background while the dialog is shown.
    static constexpr float BgAlpha = 0.7f;
    // The dim colour; only its RGB channels are used, the fade sets the alpha.
    static inline const engine::Color InitBgColor = engine::Color::FromBytes(0, 0, 0, 0xB2);

    // True from the first frame of a fade until its last.
    static bool IsAniPlaying() { return s_IsAniPlaying; }

    // Fades `formCG` (its node is scaled too) and `background` in or out, then runs
    // `callback`. Returns a null tween and runs nothing while another fade is running.
    // The fade dies with the panel's node; the flag is then cleared, so a dialog closed
    // in the middle of its fade never leaves every button of the game locked.
    static engine::Tween Play(engine::CanvasGroup& formCG, engine::Image* background, bool isShow,
                              std::function<void()> callback);
    // Stops the fade of `formCG` when one is running (a dialog that closes or is reused).
    static void Stop(const engine::CanvasGroup& formCG);
    // Puts the panel and background at their fully shown or hidden look with no animation.
    static void Snap(engine::CanvasGroup& formCG, engine::Image* background, bool shown);
    // Clears the running flag (tests and a framework restart).
    static void Reset();

private:
    static inline bool s_IsAniPlaying = false;
    static inline unsigned s_Generation = 0;
    static inline const void* s_Panel = nullptr;
    static inline engine::Tween s_Tween;
};

}  // namespace game
