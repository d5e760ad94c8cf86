#pragma once
// Asks whether the player liked the picture of a stage just won for the first time; the
// answer is kept (like flags) and reported, thanked for, and the dialog closes by itself.

#include "engine/Tween.h"
#include "game/gameplay/ResultDialog.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace game {

enum class EvaluateLevel { Like = 1, Dislike = 2, Just = 3 };

class LevelEvaluateForm : public ResultDialog {
public:
    static constexpr const char* LogicName = "LevelEvaluateForm";
    static constexpr float CloseButtonDelay = 1.0f;
    static constexpr float AutoCloseDelay = 2.0f;
    static void Register();

    void OnOpen(const std::any& userData) override;

    void ChangePage(EvaluateLevel level);
    void OnCloseClick();

protected:
    void Bind(engine::FormBinding& bind) override;

private:
    static void StoreFlags(int stage, bool like);

    engine::Node* SelectPage = nullptr;
    engine::Node* FeedbackPage = nullptr;
    engine::Text* FeedbackText = nullptr;
    engine::Node* CloseBtn = nullptr;
    engine::Tween delayShowCloseBtn;
    engine::Tween autoClose;
};

}  // namespace game
