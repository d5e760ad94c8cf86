#pragma once
// The remove-ads offer: the store's price of the product and a buy button. A completed
// purchase refreshes the home screen and closes the offer; a failed or cancelled one
// leaves it open for another try. The purchase itself is recorded by the platform
// component, which sees every answer of the store.

#include "game/gameplay/ResultDialog.h"

namespace engine {
class Text;
}

namespace game {

class QKPayData;

class RemoveAdForm : public ResultDialog {
public:
    static constexpr const char* LogicName = "RemoveAdForm";
    // Shown when the store has not told the price.
    static constexpr const char* DefaultPrice = "$6.99";
    static void Register();

    // The back key answers as the close button does.
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    void OnPayClick();
    void OnCloseClick();
    // The store's answer to the purchase this form asked for.
    void OnPayResult(const QKPayData& data);

    engine::Text* PriceText = nullptr;

protected:
    void Bind(engine::FormBinding& bind) override;

private:
    bool m_Open = false;
};

}  // namespace game
