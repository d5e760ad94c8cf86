#pragma once
// The result of a solved daily picture: the day's badge under a turning light. Collecting a
// day finished for the first time sends the badge on to the calendar of the home screen.

#include "game/gameplay/ResultDialog.h"
#include "game/gameplay/Vector3.h"

namespace engine {
class Image;
class Node;
class ParticleSystem;
class Text;
}  // namespace engine

namespace game {

class DailySuccessForm : public ResultDialog {
public:
    static constexpr const char* LogicName = "DailySuccessForm";
    static constexpr float LightTurnSpeed = 10.0f;
    static void Register();

    void OnOpen(const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    void OnCollectClick();

protected:
    void Bind(engine::FormBinding& bind) override;

private:
    void CollectAnimation();

    engine::Text* Title = nullptr;
    engine::Text* Text = nullptr;
    engine::Text* CollectText = nullptr;
    engine::Image* LightImg = nullptr;
    engine::Image* CollectImg = nullptr;
    engine::Node* HoleImg = nullptr;
    engine::Node* Icon = nullptr;
    engine::ParticleSystem* StarEffect = nullptr;
    engine::ParticleSystem* CongratsEffect = nullptr;
    Vector3 iconInitPos;
    bool m_Collecting = false;
};

}  // namespace game
