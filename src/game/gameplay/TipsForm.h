#pragma once
// The note after a milestone stage (every hundredth) won for the first time: the album
// unlock chance it earned. Closing it leads on to the stage rating where one is due.

#include "game/gameplay/ResultDialog.h"

namespace game {

class TipsForm : public ResultDialog {
public:
    static constexpr const char* LogicName = "TipsForm";
    static void Register();

    void OnCloseBtnClick();

protected:
    void Bind(engine::FormBinding& bind) override;
};

}  // namespace game
