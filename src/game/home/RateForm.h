#pragma once
// The rating prompt after a game: five stars (five lit at first), rate and not now. The
// player counts as asked the moment it opens, so the prompt never comes back whatever
// the answer.

#include <array>
#include <cstdint>

#include "game/gameplay/ResultDialog.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace game {

class RateForm : public ResultDialog {
public:
    static constexpr const char* LogicName = "RateForm";
    static constexpr int StarCount = 5;
    static void Register();

    // The back key answers "not now".
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    void OnOpen(const std::any& userData) override;

    void SetStars(int i);
    std::int32_t Stars() const { return stars; }
    void OnRateClick();
    void OnNotNowClick();

    engine::Button* okBtn = nullptr;
    engine::Button* cancleBtn = nullptr;

protected:
    void Bind(engine::FormBinding& bind) override;

private:
    void ShowStars();

    std::int32_t stars = StarCount;
    std::array<engine::Node*, StarCount> m_StarOn{};
};

}  // namespace game
