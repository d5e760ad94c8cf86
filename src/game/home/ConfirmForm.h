#pragma once
// The confirmation dialog of the launch and update prompts. It is built straight from a
// built-in template rather than opened through the form manager, because those prompts
// come before the form manager has any form template loaded; it draws above every form
// and the loading screen. A tap hides its content and delivers the choice once (at once,
// or a set delay later), then the dialog destroys itself.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/TimerHandle.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

namespace game {

class ConfirmForm : public engine::Component {
public:
    static constexpr const char* AssetName = "ConfirmForm";
    // Above every form group and the loading screen.
    static constexpr int SortingOrder = 32000;

    // Builds the dialog from the built-in template under the form root (inactive until
    // InitForm). Null, with an error logged, when the template is missing or broken.
    static ConfirmForm* Create();
    // The template's asset path in the shipped resource tree.
    static std::string TemplateAsset();

    void SetText(const std::string& message, const std::string& confirm, const std::string& cancel,
                 const std::string& title);
    void SetDelayOnClick(bool isDelay, float delayTime);
    void InitForm(std::function<void(bool)> onClick);
    // Shows the dialog over the whole screen; the cancel button shows only with isSingle.
    void InitForm(bool isSingle, std::function<void(bool)> onClick);

    // The same as a tap on OK (true) or cancel (false).
    void OnClick(bool isConfirm);

    engine::Node* Content = nullptr;
    engine::Text* MessageText = nullptr;
    engine::Text* ConfirmText = nullptr;
    engine::Text* CancelText = nullptr;
    engine::Text* TitleText = nullptr;
    engine::Button* OkBtn = nullptr;
    engine::Button* CancelBtn = nullptr;

    bool IsDelayOnClick() const { return mIsDelayOnClick; }
    float DelayTime() const { return mDelayTime; }
    // True once a choice was made (it may still be waiting for its delay).
    bool Chosen() const { return m_Chosen; }

    // Enter answers OK (Alt+Enter is the fullscreen key), Escape cancel when there is one.
    void Update(const engine::FrameTime& time) override;

protected:
    void OnDestroy() override;

private:
    // Finds the dialog's parts by path; false when the template lacks one.
    bool BindParts();
    void Deliver();

    bool mIsDelayOnClick = false;
    float mDelayTime = 1.0f;
    bool mIsConfirm = false;
    std::function<void(bool)> m_OnClick;
    bool m_Chosen = false;
    bool m_Delivered = false;
    // The frame the prompt opened in: keys count from the next one.
    std::uint64_t m_OpenedFrame = 0;
    // Where the template puts OK when cancel shows beside it.
    float m_OkSideX = 0.0f;
    engine::TimerHandle m_DelayTimer;
};

}  // namespace game
