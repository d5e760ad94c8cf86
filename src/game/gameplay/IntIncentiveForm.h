#pragma once
// The reward track for interstitials: every third one watched in a day earns a free hint.
// The bar fills from the last step to the current one, each step's icon popping as the bar
// passes it; the dialog can be closed once the bar has stopped.

#include <array>
#include <functional>

#include "game/gameplay/ResultDialog.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class IntIncentiveForm : public ResultDialog {
public:
    static constexpr const char* LogicName = "IntIncentiveForm";
    static constexpr float StartDelay = 0.4f;
    static constexpr float FillTime = 1.3f;
    static constexpr float SettleTime = 0.1f;
    static constexpr float PopTime = 0.6f;
    static void Register();

    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    void OnCloseClick();

    int Progress() const { return progress; }
    bool IsPlayingAni() const { return m_IsPlayingAni; }
    // The step number the bar shows (0 … 3).
    int ShownNumber() const { return m_Number; }

protected:
    void Bind(engine::FormBinding& bind) override;

private:
    void SetIcon(int index, const char* sprite, bool pop);
    void SetFill(float value);
    void OnValue(float value);
    void Animate();

    int progress = 0;
    const int maxValue = 3;
    bool m_IsPlayingAni = false;
    std::function<void()> onClose;
    engine::Text* Message = nullptr;
    engine::Text* NumText = nullptr;
    engine::Image* Fill = nullptr;
    std::array<engine::Image*, 3> Icons{};
    int m_Number = 0;
    float m_Value = 0;
};

}  // namespace game
