/*
 * Shows a finished picture, starts its saving and plays a timed sequence that ends by closing the
 * form. OnOpen accepts only a ScreenshotData with a sprite, and puts the picture in place before
 * it starts the capture, which works from the shared canvas. The sequence consists of delayed
 * calls on the form's node. OnClose clears m_Open, which each of those calls checks, and kills the
 * tweens.
 */
#include "game/home/ScreenshotForm.h"

#include "engine/App.h"
#include "engine/CanvasGroup.h"
#include "engine/FormBinding.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NodeTweens.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"
#include "engine/TweenManager.h"
#include "framework/UIComponent.h"
#include "game/app/GameEntry.h"
#include "game/app/QKDebug.h"
#include "game/home/DialogForms.h"
#include "game/home/ScreenshotData.h"
#include "game/resources/DownloadManager.h"

namespace game {

namespace {

engine::Color WithAlpha(engine::Color c, float a) {
    c.a = a;
    return c;
}

}  // namespace

void ScreenshotForm::Register() {
    GameEntry::UI().RegisterUIFormLogic(LogicName,
                                        [] { return std::make_unique<ScreenshotForm>(); });
}

void ScreenshotForm::OnInit(const std::any& userData) {
    UGuiForm::OnInit(userData);
    engine::FormBinding bind(GetNode());
    content = bind.GetNode("Content");
    bg = bind.Get<engine::Image>("Content/Bg");
    flash = bind.Get<engine::Image>("Content/Flash");
    message = bind.Get<engine::CanvasGroup>("Message");
    // A missing part is logged and the form still opens, so code that uses these pointers has to
    // check them for null.
    if (!bind.Ok()) engine::Log::Error(bind.Error());
}

void ScreenshotForm::OnOpen(const std::any& userData) {
    UGuiForm::OnOpen(userData);
    m_Open = true;
    // The pointer form of any_cast gives null for another type instead of throwing, so a wrong
    // payload leaves by the same path as an empty picture.
    const auto* data = std::any_cast<ScreenshotData>(&userData);
    if (data == nullptr || data->ShootSprite == nullptr) {
        engine::Log::Warning("ScreenshotForm: opened without a picture; closed at once.");
        Close(true);
        return;
    }
    ShowPicture(*data);
    StartCapture(*data);
    PlayAnimation();
}

void ScreenshotForm::OnClose(bool isShutdown, const std::any& userData) {
    m_Open = false;
    KillTweens();
    UGuiForm::OnClose(isShutdown, userData);
}

void ScreenshotForm::ShowPicture(const ScreenshotData& data) {
    if (bg != nullptr) {
        bg->SetSprite(data.ShootSprite);
        bg->SetNativeSize();
    }
    if (engine::Node* root = GameEntry::ScreenshotRoot()) {
        engine::Node* image = root->Find("Image");
        if (auto* shot = image != nullptr ? image->GetComponent<engine::Image>() : nullptr) {
            shot->SetSprite(data.ShootSprite);
            shot->SetNativeSize();
        }
    }
    // Runs after SetNativeSize, so the content takes the size of this picture. The scale is reset
    // because a run closed during the bounce can leave the content shrunk.
    if (content != nullptr && bg != nullptr) {
        content->Transform().SetSizeDelta(bg->GetNode().Transform().SizeDelta());
        content->Transform().SetLocalScale(1.0f);
    }
}

void ScreenshotForm::StartCapture(const ScreenshotData& data) {
    DownloadManager::Instance().CaptureScreenShot(data.ShootName);
}

// With the header's times, the flash fires at 0.5 s while the content shrinks to 0.75. At 0.8 s
// the content grows back and the message fades in, both done at 1.1 s. The form closes at 0.5 + 2
// * 0.3 + 1.0 = 2.1 s.
void ScreenshotForm::PlayAnimation() {
    engine::App* app = engine::App::Current();
    if (app == nullptr) return;
    engine::TweenManager& tweens = app->Tweens();
    DialogForms::PlaySound(DialogForms::SoundShutter);
    // Only the alpha changes, which keeps the flash invisible until the first delayed call.
    if (flash != nullptr) flash->SetColor(WithAlpha(flash->GetColor(), 0.0f));
    if (message != nullptr) message->SetAlpha(0.0f);
    engine::NodeTweens::DelayedCall(tweens, GetNode(), FlashDelay, [this, &tweens] {
        if (!m_Open) return;
        if (flash != nullptr) {
            flash->SetColor(engine::Color(1, 1, 1, 1));
            engine::NodeTweens::Fade(tweens, *flash, 0.0f, StepDuration);
        }
        if (message != nullptr) message->SetAlpha(0.0f);
        if (content != nullptr)
            engine::NodeTweens::Scale(tweens, *content, ShrinkScale, StepDuration);
    });
    engine::NodeTweens::DelayedCall(tweens, GetNode(), FlashDelay + StepDuration, [this, &tweens] {
        if (!m_Open) return;
        if (content != nullptr) engine::NodeTweens::Scale(tweens, *content, 1.0f, StepDuration);
        if (message != nullptr) engine::NodeTweens::Fade(tweens, *message, 1.0f, StepDuration);
    });
    engine::NodeTweens::DelayedCall(tweens, GetNode(), FlashDelay + 2 * StepDuration + HoldDuration,
                                    [this] {
                                        if (m_Open) Close(true);
                                    });
}

void ScreenshotForm::KillTweens() {
    engine::App* app = engine::App::Current();
    if (app == nullptr) return;
    engine::TweenManager& tweens = app->Tweens();
    // The delayed calls belong to the form's node, the scale and the fades to three other nodes,
    // so each target is killed separately.
    engine::NodeTweens::Kill(tweens, GetNode());
    if (content != nullptr) engine::NodeTweens::Kill(tweens, *content);
    if (flash != nullptr) engine::NodeTweens::Kill(tweens, flash->GetNode());
    if (message != nullptr) engine::NodeTweens::Kill(tweens, message->GetNode());
}

}  // namespace game
