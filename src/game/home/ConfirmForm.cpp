/*
 * Shows a confirm dialog built from a template file and reports the answer once through a
 * callback. Create returns a hidden dialog or null, InitForm resets its layout and choice state
 * and shows it, and a button or key then leads to OnClick. OnClick records the answer and hides
 * the content, and Deliver follows at once or after the delay set beforehand. Deliver destroys the
 * node, so a dialog serves one answer and the next question needs a new Create.
 */
#include "game/home/ConfirmForm.h"

#include <cmath>
#include <utility>

#include "engine/App.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/TemplateLoader.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/TimerManager.h"
#include "framework/ResourceComponent.h"
#include "game/app/GameEntry.h"
#include "game/data/AssetUtility.h"

namespace game {

namespace {

constexpr const char* kFormRootName = "UI Form Instances";

// Null covers both a missing node and a node without the component, so BindParts needs a single
// check for each part.
template <typename T>
T* Part(engine::Node& root, const char* path) {
    engine::Node* node = root.Find(path);
    return node != nullptr ? node->GetComponent<T>() : nullptr;
}

}  // namespace

std::string ConfirmForm::TemplateAsset() {
    return AssetUtility::GetUIFormAsset(AssetName, "", "Modules");
}

// Each failure is logged and returns null, so the caller must check the result. On success the
// node is inactive, and InitForm makes it visible.
ConfirmForm* ConfirmForm::Create() {
    engine::Node* parent = GameEntry::UIRoot();
    if (parent == nullptr || !GameEntry::HasCore()) {
        engine::Log::Error("ConfirmForm: no form root to show the dialog in.");
        return nullptr;
    }
    const std::string asset = TemplateAsset();
    const auto file = GameEntry::Resource().ResolveAsset(asset);
    if (!file) {
        engine::Log::Error("ConfirmForm: the built-in template '" + asset + "' is missing.");
        return nullptr;
    }
    engine::TemplateLoader::Result built =
        engine::TemplateLoader::InstantiateFile(file->string(), *parent);
    if (!built) {
        engine::Log::Error("ConfirmForm: the built-in template '" + asset +
                           "' is unusable: " + built.error);
        return nullptr;
    }
    engine::Node* node = built.node;
    node->SetName(AssetName);
    node->SetActive(false);
    auto* form = node->AddComponent<ConfirmForm>();
    if (!form->BindParts()) {
        engine::Log::Error("ConfirmForm: the built-in template '" + asset +
                           "' lacks a part of the dialog.");
        // The node already hangs under the UI root here, so it has to be removed before giving up.
        node->Destroy();
        return nullptr;
    }
    return form;
}

bool ConfirmForm::BindParts() {
    engine::Node& root = GetNode();
    Content = root.Find("Content");
    MessageText = Part<engine::Text>(root, "Content/MessageText");
    ConfirmText = Part<engine::Text>(root, "Content/OkBtn/ConfirmText");
    CancelText = Part<engine::Text>(root, "Content/CancelBtn/CancelText");
    TitleText = Part<engine::Text>(root, "Content/Ribbon/TitleText");
    OkBtn = Part<engine::Button>(root, "Content/OkBtn");
    CancelBtn = Part<engine::Button>(root, "Content/CancelBtn");
    if (Content == nullptr || MessageText == nullptr || ConfirmText == nullptr ||
        CancelText == nullptr || TitleText == nullptr || OkBtn == nullptr || CancelBtn == nullptr)
        return false;
    // The template's position is saved now because InitForm moves the button and would otherwise
    // lose it.
    m_OkSideX = OkBtn->GetNode().Transform().AnchoredPosition().x;
    OkBtn->onClick.Add([this] { OnClick(true); });
    CancelBtn->onClick.Add([this] { OnClick(false); });
    // The dialog draws above every form and the loading screen wherever it is placed.
    auto* canvas = root.GetComponent<engine::Canvas>();
    // A template without its own canvas gets one, since the sorting order is set on that
    // component.
    if (canvas == nullptr) canvas = root.AddComponent<engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(SortingOrder);
    return true;
}

// Replaces all four labels together: an empty string blanks a label instead of keeping the
// template's text.
void ConfirmForm::SetText(const std::string& message, const std::string& confirm,
                          const std::string& cancel, const std::string& title) {
    if (MessageText != nullptr) MessageText->SetText(message);
    if (ConfirmText != nullptr) ConfirmText->SetText(confirm);
    if (CancelText != nullptr) CancelText->SetText(cancel);
    if (TitleText != nullptr) TitleText->SetText(title);
}

// The delay applies when the flag is true and the time is above zero. With (true, 0) the answer is
// delivered at once, as it is with (false, 2). Set it before the choice, because OnClick reads
// both values.
void ConfirmForm::SetDelayOnClick(bool isDelay, float delayTime) {
    mIsDelayOnClick = isDelay;
    mDelayTime = delayTime;
}

void ConfirmForm::InitForm(std::function<void(bool)> onClick) {
    InitForm(false, std::move(onClick));
}

void ConfirmForm::Update(const engine::FrameTime& time) {
    // The key that opened the prompt (Escape on the home screen) is not also its answer.
    if (m_Chosen || !GetNode().ActiveInHierarchy() || time.frameCount <= m_OpenedFrame) return;
    const engine::Input& input = engine::Input::Current();
    if (input.EnterPressed()) {
        // Enter is tested first, so it wins when both keys go down in one frame. Escape counts
        // only while the cancel button is active, so a dialog without that button must be answered
        // with OK.
        OnClick(true);
    } else if (input.GetKeyDown(engine::Key::Escape) && CancelBtn != nullptr &&
               CancelBtn->GetNode().ActiveSelf()) {
        OnClick(false);
    }
}

void ConfirmForm::InitForm(bool isSingle, std::function<void(bool)> onClick) {
    engine::Node& node = GetNode();
    if (engine::Node* root = GameEntry::UIRoot()) {
        // The dialog moves only when the current root is the form container and it is not already
        // a child of it; under any other root it stays where it is.
        if (root->Name() == kFormRootName && node.Parent() != root) node.SetParent(root, false);
    }
    engine::RectTransform& rect = node.Transform();
    // Position and scale are reset after the possible change of parent, so the dialog fills its
    // new parent whatever it had before.
    rect.Stretch();
    rect.SetAnchoredPosition({0, 0});
    rect.SetLocalScale({1, 1});
    // Last among its siblings.
    node.SetAsLastSibling();
    node.SetActive(true);
    if (Content != nullptr) {
        Content->SetActive(true);
        Content->Transform().SetAnchoredPosition({0, 0});
        Content->Transform().SetLocalScale({1, 1});
    }
    if (CancelBtn != nullptr) CancelBtn->GetNode().SetActive(isSingle);
    // A lone OK button sits in the middle; with cancel beside it, each takes a side.
    if (OkBtn != nullptr) {
        engine::RectTransform& ok = OkBtn->GetNode().Transform();
        const float x = isSingle ? -std::abs(m_OkSideX) : 0.0f;
        ok.SetAnchoredPosition({x, ok.AnchoredPosition().y});
    }
    // The new callback replaces any earlier one, and clearing both flags lets OnClick and Deliver
    // act again.
    m_OnClick = std::move(onClick);
    m_Chosen = false;
    m_Delivered = false;
    if (engine::App* app = engine::App::Current()) m_OpenedFrame = app->Time().FrameCount();
}

void ConfirmForm::OnClick(bool isConfirm) {
    // One choice per dialog: a second tap while the delay runs changes nothing.
    if (m_Chosen) return;
    m_Chosen = true;
    mIsConfirm = isConfirm;
    // The content disappears at the tap, even when the callback is still waiting for the delay.
    if (Content != nullptr) Content->SetActive(false);
    engine::App* app = engine::App::Current();
    if (!mIsDelayOnClick || mDelayTime <= 0.0f || app == nullptr) {
        Deliver();
        return;
    }
    // The timer's action and its owner check both test this reference, so nothing is delivered
    // once the node is gone.
    engine::NodeRef self = GetNode().Ref();
    m_DelayTimer = app->Timers().Once(
        mDelayTime,
        [this, self] {
            if (self) Deliver();
        },
        engine::TimerManager::Clock::Real,
        engine::TimerManager::Owner{this, [self] { return static_cast<bool>(self); }});
}

// m_Delivered is set before anything else, so a second call made while the callback runs returns
// at once. An unset callback still closes the dialog.
void ConfirmForm::Deliver() {
    if (m_Delivered) return;
    m_Delivered = true;
    std::function<void(bool)> onClick = std::move(m_OnClick);
    m_OnClick = nullptr;
    GetNode().Destroy();
    if (onClick) onClick(mIsConfirm);
}

// A dialog destroyed from outside during the delay drops its pending answer, and the callback does
// not run.
void ConfirmForm::OnDestroy() {
    m_DelayTimer.Cancel();
}

}  // namespace game
