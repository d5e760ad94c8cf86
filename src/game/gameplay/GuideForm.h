#pragma once
// The first-stage tutorial overlay: the screen goes dark except two openings over the
// first difference, one in each picture; pressing either opening counts that difference
// and closes the overlay.

#include "game/gameplay/GuideData.h"
#include "game/ui/UGuiForm.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace game {

class GuideMask;

class GuideForm : public UGuiForm {
public:
    static constexpr const char* LogicName = "GuideForm";
    static void Register();

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    void OnGuide1Click();
    void OnGuide2Click();
    const GuideData& Data() const { return guideData; }
    // Moves the openings (and their buttons) to new world positions, when the board was
    // laid out again under the overlay (the window turned).
    void MoveTo(const Vector3& guide1Pos, const Vector3& guide2Pos);

private:
    static void Place(engine::Node* node, const Vector3& worldPos);

    engine::Node* Hole_1 = nullptr;
    engine::Node* Hole_2 = nullptr;
    engine::Button* GuideBtn_1 = nullptr;
    engine::Button* GuideBtn_2 = nullptr;
    GuideMask* m_Mask = nullptr;
    GuideData guideData;
};

}  // namespace game
