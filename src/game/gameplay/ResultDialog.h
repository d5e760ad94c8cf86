#pragma once
// Base of the dialogs around the end of a stage: a dimmed background ("Bg") and a panel
// ("Panel", with a group alpha) that fade in when the dialog opens; the dialog's own steps
// that "fade out, then ..." run once the panel has faded away. Every delayed step is bound
// to the dialog and dies when it closes.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/Tween.h"
#include "game/ui/UGuiForm.h"

namespace engine {
class Button;
class CanvasGroup;
class FormBinding;
class Image;
class Node;
}  // namespace engine

namespace game {

class ResultDialog : public UGuiForm {
public:
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    // Reads the dialog's keys (see SetKeyButtons); a dialog's own update calls this first.
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    engine::CanvasGroup* Panel() const { return m_Panel; }
    // True once the dialog began to leave (its follow-up is running or has run).
    bool Leaving() const { return m_Leaving; }

protected:
    // Binds the form's own fields; `bind` is rooted at the form.
    virtual void Bind(engine::FormBinding& bind) = 0;
    // Whether the dialog fades in when it opens.
    virtual bool FadeInOnOpen() const { return true; }

    // Fades the panel out, then runs `then` (which usually closes the dialog). Refused
    // while another fade is running, as every dialog's fade is.
    void FadeOut(std::function<void()> then);
    // Runs `fn` after `seconds` on the game clock unless the dialog has closed by then.
    void After(float seconds, std::function<void()> fn);
    // Fills a progress value: after `delay`, from `from` to a little past `target` in
    // `fillTime` (easing in), then back onto `target` in `settleTime` (easing out). `onValue`
    // gets every value, `onSettled` runs at the end; both are bound to the dialog like After.
    void FillThenSettle(float from, float target, float delay, float fillTime, float settleTime,
                        std::function<void(float)> onValue, std::function<void()> onSettled);
    // The keyboard's answers while this dialog is the top form and not fading: Enter
    // presses the first of `confirm` that shows and takes a click (the default button),
    // Escape presses `back`. A dialog that reads Escape itself passes no `back`.
    void SetKeyButtons(std::initializer_list<engine::Button*> confirm,
                       engine::Button* back = nullptr);
    // Closes the dialog once; a later close request is ignored.
    void CloseOnce();
    // From the fourth game a result may show an interstitial at `placement`: false when none
    // is due; otherwise it is asked for and `done(watched)` runs once it has answered (or
    // timed out), unless the dialog has closed or begun to leave by then.
    bool RequestResultInterstitial(const std::string& placement, std::function<void(bool)> done);
    // Counts a watched result interstitial; true while the hint track has room for it.
    static bool CountWatchedInterstitial();

private:
    engine::CanvasGroup* m_Panel = nullptr;
    engine::Image* m_Bg = nullptr;
    // The stage picture the dialog shows, if it has one; let go when the dialog closes, so
    // a closed dialog waiting for reuse keeps no stage atlas alive.
    engine::Image* m_Picture = nullptr;
    bool m_Leaving = false;
    bool m_Open = false;
    std::vector<engine::Button*> m_ConfirmKeys;
    engine::Button* m_BackKey = nullptr;
    // Keys count from the frame after the one the dialog opened in, so the key that opened
    // it is not also its answer.
    std::uint64_t m_OpenedFrame = 0;
};

}  // namespace game
