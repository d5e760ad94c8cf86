#pragma once
// Out of hearts: a revive by rewarded video (free on the first stage), and either the way
// to the lose form (numbered stages) or a restart (daily and album pictures).

#include "game/gameplay/ResultDialog.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace game {

class FailForm : public ResultDialog {
public:
    static constexpr const char* LogicName = "FailForm";
    static void Register();

    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    void OnGetLivesClick();
    void OnRestartClick();
    void OnCancelClick();

    bool IsClose() const { return isClose; }

protected:
    void Bind(engine::FormBinding& bind) override;

private:
    static bool IsFreeRevive();
    void CloseIfOpen();

    engine::Button* ReviveBtn = nullptr;
    engine::Node* ReviveAdIcon = nullptr;
    engine::Node* FreeLabel = nullptr;
    engine::Button* RestartBtn = nullptr;
    engine::Button* CancelBtn = nullptr;
    bool isClose = false;
};

}  // namespace game
