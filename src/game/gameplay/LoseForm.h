#pragma once
// A lost numbered stage, after the revive was declined: the picture, then (after any
// interstitial and its reward dialog) retry, next stage, home and "Show the differences",
// which lets the board show the ones the player missed and then brings this form back
// (without that button).

#include "game/gameplay/ResultDialog.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class LoseForm : public ResultDialog {
public:
    static constexpr const char* LogicName = "LoseForm";
    static void Register();

    void OnOpen(const std::any& userData) override;

    void OnRestartClick();
    void OnHomeClick();
    void OnNextClick();
    void OnShowDiffClick();

    // The user data that opens the form again after the board showed the missed differences.
    struct AfterReveal {};

    bool ButtonsShown() const { return m_ButtonsShown; }

protected:
    void Bind(engine::FormBinding& bind) override;

private:
    void AdStep();
    void ShowButtons();

    engine::Text* LevelText = nullptr;
    engine::Image* Picture = nullptr;
    engine::Button* RestartBtn = nullptr;
    engine::Button* NextBtn = nullptr;
    engine::Button* HomeBtn = nullptr;
    engine::Button* ShowDiffBtn = nullptr;
    bool m_ButtonsShown = false;
    bool m_Revealed = false;
};

}  // namespace game
