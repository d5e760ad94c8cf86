#pragma once
// The feedback page: a text box and a send button. The text is not sent anywhere; the
// player is thanked, and an eight-character text is first offered to the developer
// commands, which answer with their own notice instead.

#include <string>

#include "game/gameplay/ResultDialog.h"

namespace engine {
class InputField;
}

namespace game {

class FeedBackForm : public ResultDialog {
public:
    static constexpr const char* LogicName = "FeedBackForm";
    // The length of every developer command ("code#argument").
    static constexpr std::size_t CommandLength = 8;
    static void Register();

    // The back key answers as the close button does.
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    void OnClose(bool isShutdown, const std::any& userData) override;

    void OnSendClick();
    void OnCloseClick();

    engine::InputField* mInputField = nullptr;

protected:
    void Bind(engine::FormBinding& bind) override;
};

}  // namespace game
