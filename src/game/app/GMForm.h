#pragma once
// The developer panel over the running game: pan and zoom factors, backgrounds, stage and
// album unlocks, theme progress, resource groups by name, the play screen's debug views,
// winning the stage in play, a vibration test and the picture-save flow. The clear and
// background buttons hide the panel; the small "GM" handle brings it back. Every action
// says on the panel what it did, and a text that does not parse changes nothing.

#include <string>

#include "game/ui/UGuiForm.h"

namespace engine {
class InputField;
class Node;
class Text;
}  // namespace engine

namespace game {

class GMForm : public UGuiForm {
public:
    static constexpr const char* LogicName = "GMForm";
    static void Register();
    // Opens the panel, or brings back an open one that was hidden.
    static void Show();

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    void OnGMClick();
    void OnCloseClick();
    void OnTouchClick(int tag);
    void OnShakeClick();
    void OnShowDiffClick();
    void OnClearClick();
    void OnSetMoveSpeedClick();
    void OnSetScaleSpeedClick();
    void OnChangeBGClick(int bgType);
    void OnUnlockAllStageClick();
    void AddUnlockThemeTimes();
    void KaiGua();
    void Jietu();

    // The handle: shows the panel again with the current factors.
    void OnHandleClick();

    // The line under the controls that tells what the last action did.
    std::string MessageText() const;

    engine::Node* Content = nullptr;
    engine::InputField* ShakeInput = nullptr;
    engine::InputField* MoveSpeed = nullptr;
    engine::InputField* ScaleSpeed = nullptr;
    engine::InputField* DownAb = nullptr;
    engine::InputField* DeleAb = nullptr;
    engine::InputField* lvTxt = nullptr;
    engine::InputField* lvTxt2 = nullptr;

private:
    void Tell(const std::string& text, bool error = false);
    void SetContentActive(bool active);
    // The theme id and played count of lvTxt2 ("12,3").
    void SetThemePlayedCount();
    // Records stages 1 … stageId − 1 as reached, so stages up to stageId can be played.
    void UnlockStagesBelow(int stageId);

    engine::Text* m_Message = nullptr;
};

}  // namespace game
