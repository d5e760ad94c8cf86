#pragma once
// A notice with a title, a message and one button, opened with a MessageData (the
// developer commands' answers, the feedback thanks). The button runs the data's callback
// once, then the form fades out and closes.

#include <functional>

#include "game/gameplay/ResultDialog.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class MessageForm : public ResultDialog {
public:
    static constexpr const char* LogicName = "MessageForm";
    static void Register();

    // The back key answers as the button does.
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    void OnOpen(const std::any& userData) override;
    void OnOkClick();

    engine::Text* MessageText = nullptr;
    engine::Text* ConfirmText = nullptr;
    engine::Text* TitleText = nullptr;
    engine::Button* OkBtn = nullptr;

protected:
    void Bind(engine::FormBinding& bind) override;

private:
    std::function<void()> m_OnClick;
};

}  // namespace game
