#pragma once
// The network-error notice (no network for a daily picture or an ad, a failed download).
// Closing it also ends what was waiting on the network: the download progress form, and
// the board, which returns home. It appears and goes without a fade.

#include "game/gameplay/ResultDialog.h"

namespace game {

class NetErrorForm : public ResultDialog {
public:
    static constexpr const char* LogicName = "NetErrorForm";
    static void Register();

    // The back key answers as the close button does.
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    void OnCloseClick();

protected:
    void Bind(engine::FormBinding& bind) override;
    bool FadeInOnOpen() const override { return false; }
};

}  // namespace game
