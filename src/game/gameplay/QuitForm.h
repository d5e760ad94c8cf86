#pragma once
// Asks before leaving a stage from the play screen's back button; the board's combo timer
// stays paused until the player answers. The back key answers "stay". "Show the
// differences" leaves like "quit", after the board showed the ones not found.

#include "game/gameplay/ResultDialog.h"

namespace game {

class QuitForm : public ResultDialog {
public:
    static constexpr const char* LogicName = "QuitForm";
    static void Register();

    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    void OnSureClick();
    void OnCancelClick();
    void OnShowDiffClick();

protected:
    void Bind(engine::FormBinding& bind) override;

private:
    // Records the stage as given up (the statistics of a quit).
    static void ReportQuit();
};

}  // namespace game
