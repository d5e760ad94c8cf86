#pragma once
// The month's cup won (form 10012): the cup flies from its place on the calendar to the
// middle of the screen, grows and lights under a turning light with stars; collecting it
// lights the cup on the calendar and the red dot of the awards button.

#include "engine/Math.h"
#include "game/gameplay/Vector3.h"
#include "game/ui/UGuiForm.h"

namespace engine {
class Animator;
class Image;
class Node;
class ParticleSystem;
class Text;
}  // namespace engine

namespace game {

class GetCupForm : public UGuiForm {
public:
    static constexpr const char* LogicName = "GetCupForm";
    static constexpr float LightTurnSpeed = 10.0f;
    static constexpr float CupScale = 1.5f;
    static constexpr float BgAlpha = 0.8f;
    static void Register();

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    void OnCollectClick();
    // True once the show animation has ended and the collect button is live.
    bool Shown() const { return m_Shown; }

    engine::Node* CupNode = nullptr;
    engine::ParticleSystem* Eff_Star = nullptr;
    engine::ParticleSystem* Eff_Congratulations = nullptr;
    engine::Image* CupIcon = nullptr;
    engine::Image* LightImg = nullptr;
    engine::Image* Bg = nullptr;
    engine::Image* CollectBtn = nullptr;
    engine::Text* Title = nullptr;
    engine::Text* Intro = nullptr;
    engine::Text* CollectText = nullptr;
    engine::Animator* CupAnimator = nullptr;
    engine::Vec2 cupInitPos;
    Vector3 cupStartPos;
    float animTime = 0.8f;

private:
    void ResetView();
    void ShowAnimation();

    bool m_Shown = false;
    bool m_Collected = false;
};

}  // namespace game
