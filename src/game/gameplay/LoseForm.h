#pragma once
// A lost numbered stage, after the revive was declined: the picture, then (after any
// interstitial and its reward dialog) retry, next stage and home.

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
    bool m_ButtonsShown = false;
};

}  // namespace game
