#pragma once
// The result of a finished album picture: the picture, up to three crowns filling in one
// by one along a bar, then the next picture or the way back to the album. Opened with a
// ThemeFinData; without one the result is read from the stage service.

#include <array>

#include "game/gameplay/ResultDialog.h"
#include "game/gameplay/ThemeFinData.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

class ThemeFinForm : public ResultDialog {
public:
    static constexpr const char* LogicName = "ThemeFinForm";
    static constexpr float ButtonsDelay = 0.6f;
    static constexpr float StartDelay = 0.4f;
    static constexpr float FillTime = 1.3f;
    static constexpr float SettleTime = 0.1f;
    static constexpr float PopTime = 0.6f;
    static void Register();

    void OnOpen(const std::any& userData) override;

    void OnNextClick();
    void OnBackClick();
    // Saves the picture to the gallery, after the rewarded video when one is due.
    void OnDownloadClick();

    const ThemeFinData& Data() const { return data; }
    int ShownNumber() const { return m_Number; }

protected:
    void Bind(engine::FormBinding& bind) override;

private:
    static ThemeFinData FromService();
    void ShowButtons();
    void AdStep();
    void AnimateCrowns();
    void OnValue(float value);
    void SetProgressText(int number);

    ThemeFinData data;
    engine::Text* LevelText = nullptr;
    engine::Text* ProgressText = nullptr;
    engine::Image* Picture = nullptr;
    engine::Image* Fill = nullptr;
    engine::Node* BtnHolder = nullptr;
    engine::Node* NeedCrowns = nullptr;
    engine::Node* DownloadBtn = nullptr;
    engine::Node* AdIcon = nullptr;
    std::array<engine::Image*, 3> CrownImgs{};
    int m_Number = 0;
    float m_Value = 0;
};

}  // namespace game
