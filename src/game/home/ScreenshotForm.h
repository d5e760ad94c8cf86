#pragma once
// The snapshot confirmation when a finished picture is saved to the gallery: the picture
// shows at its own size, a camera flash goes off, the picture gives a small bounce, the
// "saved" line fades in and the form closes by itself. The same picture goes onto the
// shared screenshot canvas, from which the download manager renders the saved file.

#include "game/ui/UGuiForm.h"

namespace engine {
class CanvasGroup;
class Image;
class Node;
}  // namespace engine

namespace game {

struct ScreenshotData;

class ScreenshotForm : public UGuiForm {
public:
    static constexpr const char* LogicName = "ScreenshotForm";
    // The animation's steps, in seconds.
    static constexpr float FlashDelay = 0.5f;
    static constexpr float StepDuration = 0.3f;
    static constexpr float ShrinkScale = 0.75f;
    static constexpr float HoldDuration = 1.0f;
    static void Register();

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    engine::Image* bg = nullptr;
    engine::Node* content = nullptr;
    engine::Image* flash = nullptr;
    engine::CanvasGroup* message = nullptr;

private:
    void ShowPicture(const ScreenshotData& data);
    void StartCapture(const ScreenshotData& data);
    void PlayAnimation();
    void KillTweens();

    bool m_Open = false;
};

}  // namespace game
