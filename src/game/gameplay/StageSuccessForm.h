#pragma once
// The result of a won numbered stage: the picture behind a turning light, the crown the
// stage earned flying into place, then (after any interstitial and its reward dialog) the
// next stage, retry and home buttons. From the fourth game on a win may show an
// interstitial; a milestone stage won for the first time grants an album unlock chance and
// leads to the hint tips instead of the stage rating.

#include <functional>

#include "engine/Math.h"

#include "game/gameplay/ResultDialog.h"

namespace engine {
class Button;
class Image;
class Node;
class ParticleSystem;
class Text;
}  // namespace engine

namespace game {

class StageSuccessForm : public ResultDialog {
public:
    static constexpr const char* LogicName = "StageSuccessForm";
    static constexpr float LightTurnSpeed = 10.0f;
    static constexpr float CrownFlyDelay = 0.3f;
    static constexpr float CrownFlyTime = 0.6f;
    static void Register();

    void OnOpen(const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    void OnNextClick();
    void OnHomeClick();
    void OnRestartBtnClick();
    // Saves the picture to the gallery, after the rewarded video when one is due.
    void OnDownloadClick();

    // The crown tier shown (1 bronze … 4 colourful).
    int ShownCrown() const { return m_Crown; }
    // True once the buttons are shown.
    bool ButtonsShown() const { return m_ButtonsShown; }

protected:
    void Bind(engine::FormBinding& bind) override;

private:
    void ShowPicture();
    void FlyCrown();
    void AdStep();
    void FollowUp();
    void ShowButtons();

    std::function<void()> onClose;
    engine::Text* LevelText = nullptr;
    engine::Text* NextText = nullptr;
    engine::Text* ScoreText = nullptr;
    engine::Image* Picture = nullptr;
    engine::Node* Light = nullptr;
    engine::Image* Crown = nullptr;
    engine::ParticleSystem* CrownEffect = nullptr;
    engine::Button* NextBtn = nullptr;
    engine::Button* HomeBtn = nullptr;
    engine::Button* RestartBtn = nullptr;
    engine::Node* ComingSoon = nullptr;
    engine::Button* DownloadBtn = nullptr;
    engine::Node* AdTag = nullptr;
    engine::Vec2 m_CrownHome{};
    int m_Crown = 0;
    bool m_ButtonsShown = false;
};

}  // namespace game
