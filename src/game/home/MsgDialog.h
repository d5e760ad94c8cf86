#pragma once
// A short notice that needs no answer (a locked picture, a video that was not ready, a
// finished download): its text on a dark pill, gone by itself two seconds after it
// opened. Several can show at once; taps go through to the screen below.

#include "game/ui/UGuiForm.h"

namespace engine {
class Text;
}

namespace game {

class MsgDialog : public UGuiForm {
public:
    static constexpr const char* LogicName = "MsgDialog";
    static constexpr float ShowSeconds = 2.0f;
    static void Register();

    void OnInit(const std::any& userData) override;
    // The user data is the text to show; anything else shows an empty notice.
    void OnOpen(const std::any& userData) override;

    engine::Text* messageText = nullptr;
};

}  // namespace game
