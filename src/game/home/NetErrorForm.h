#pragma once
// The network-error notice (no network for a daily picture or an ad, a failed download).
// Closing it also ends what was waiting on the network: the download progress form, and
// the board, which returns home. Opened with a retry (NetErrorData), its main button reads
// "Try again" and asks again, leaving the download form open behind it. It appears and goes
// without a fade.

#include <functional>

#include "game/gameplay/ResultDialog.h"

namespace game {

class UILocalization;

class NetErrorForm : public ResultDialog {
public:
    static constexpr const char* LogicName = "NetErrorForm";
    static void Register();

    // The back key answers as the close button does.
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    void OnOpen(const std::any& userData) override;
    void OnCloseClick();
    // "OK", or "Try again" when the form was opened with a retry.
    void OnOkClick();
    bool CanRetry() const { return static_cast<bool>(m_Retry); }

protected:
    void Bind(engine::FormBinding& bind) override;
    bool FadeInOnOpen() const override { return false; }

private:
    std::function<void()> m_Retry;
    UILocalization* m_OkLabel = nullptr;
};

}  // namespace game
