#pragma once
// Shown when a picture could not be loaded: the board (if any) has already returned home
// behind it; "try again" starts the same picture again in its own mode.

#include "game/gameplay/ResultDialog.h"

namespace game {

class LoadErrorForm : public ResultDialog {
public:
    static constexpr const char* LogicName = "LoadErrorForm";
    static void Register();

    // The back key answers as the close button does.
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    void OnOpen(const std::any& userData) override;

    void OnTryAgainClick();
    void OnCloseClick();
    // Starts the picture of the game in play again.
    static void RestartSameGame();

protected:
    void Bind(engine::FormBinding& bind) override;
};

}  // namespace game
