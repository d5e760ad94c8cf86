/*
 * Holds what forms share: their canvas and alpha, the notch inset, localized texts and widget
 * wiring. The first localization collects the form's texts into a cached list, and later language
 * changes go through that list. While open, a form listens for dictionary notifications, which
 * lead to Localization or OnOrientationChanged. The canvas must be set up before depth or alpha
 * mean anything, and the notch must be looked for before a background is raised over it.
 */
#include "game/ui/UGuiFormBase.h"

#include <algorithm>

#include "engine/App.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Slider.h"
#include "engine/Toggle.h"
#include "framework/LocalizationComponent.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/app/QKEventArgs.h"
#include "game/app/QKNotification.h"
#include "game/platform/PlatformComponentBase.h"
#include "game/ui/UILocalization.h"

namespace game {
namespace {

// Appends to `out` without clearing it, a node's own texts before those of its children.
void CollectLocalizations(engine::Node& node, std::vector<UILocalization*>& out) {
    for (UILocalization* l : node.GetComponents<UILocalization>()) out.push_back(l);
    for (const auto& child : node.Children()) {
        if (!child->IsDestroyed()) CollectLocalizations(*child, out);
    }
}

}  // namespace

// Localizing here already fills the texts, so the call in OnOpen does work only if the language
// has changed since or no localization existed yet.
void UGuiFormBase::OnInit(const std::any& userData) {
    framework::UIFormLogic::OnInit(userData);
    Localization();
}

void UGuiFormBase::OnOpen(const std::any& userData) {
    framework::UIFormLogic::OnOpen(userData);
    if (m_CanvasGroup != nullptr) m_CanvasGroup->SetAlpha(1.0f);
    m_IsLeave = false;
    // The flag keeps the form to one subscription however often OnOpen runs. The handler captures
    // `this`, so OnClose has to remove it under the same key.
    if (!m_Subscribed && GameEntry::HasCore()) {
        QKNotification::SubscribeNotification(
            Constant::Notification::EventId_Dictionary, QKNotification::Key(this),
            [this](const void* sender, const framework::GameEventArgs& e) { OnEventHandle(sender, e); });
        m_Subscribed = true;
    }
    Localization();
}

void UGuiFormBase::OnClose(bool isShutdown, const std::any& userData) {
    if (m_Subscribed) {
        QKNotification::UnsubscribeNotification(Constant::Notification::EventId_Dictionary, QKNotification::Key(this));
        m_Subscribed = false;
    }
    framework::UIFormLogic::OnClose(isShutdown, userData);
}

// Events of another type are ignored. An "Orientation" notification counts only when its user data
// holds exactly an int; otherwise the pointer form of any_cast gives null and nothing is called.
void UGuiFormBase::OnEventHandle(const void* /*sender*/, const framework::GameEventArgs& e) {
    const QKEventArgs* args = QKEventArgs::IsExactly(e);
    if (args == nullptr) return;
    if (args->EventType == Constant::Notification::Language) {
        Localization();
    } else if (args->EventType == "Orientation") {
        if (const int* orientation = std::any_cast<int>(&args->UserData)) OnOrientationChanged(*orientation);
    }
}

int UGuiFormBase::Depth() const { return m_CachedCanvas ? m_CachedCanvas->SortingOrder() : 0; }

// The original depth is whatever order the canvas has at this moment, and UGuiForm adds it to each
// later depth. Call this before the form is given a depth, or the shifted order would be taken as
// the original.
void UGuiFormBase::SetUpCanvas() {
    engine::Node& node = GetNode();
    m_CachedCanvas = node.GetComponent<engine::Canvas>();
    if (m_CachedCanvas == nullptr) m_CachedCanvas = node.AddComponent<engine::Canvas>();
    m_CachedCanvas->SetOverrideSorting(true);
    m_OriginalDepth = m_CachedCanvas->SortingOrder();
    m_CanvasGroup = node.GetComponent<engine::CanvasGroup>();
    if (m_CanvasGroup == nullptr) m_CanvasGroup = node.AddComponent<engine::CanvasGroup>();
}

void UGuiFormBase::InitForm() {
    SetUpCanvas();
    engine::RectTransform& rect = Transform();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetAnchoredPosition({0, 0});
    rect.SetSizeDelta({0, 0});
    if (m_IsBangsHeight) OpeniPhoneX(rect);
    engine::Node* bg = GetNode().FindChild("bgImage");
    if (bg == nullptr) bg = GetNode().FindChild("BgImage");
    if (bg != nullptr) SetiPhoneXBg(bg->Transform());
}

// A square screen counts as portrait, and so does having no app to ask.
bool UGuiFormBase::IsPortrait() const {
    engine::App* app = engine::App::Current();
    if (app == nullptr) return true;
    const engine::Vec2 size = app->ScreenSize();
    return size.y >= size.x;
}

// Landscape returns before the platform is asked, which leaves the notch flag as it was. With a
// height of 66 the top offset becomes -66; the right offset is set to 0.
void UGuiFormBase::OpeniPhoneX(engine::RectTransform& rect) {
    if (!IsPortrait()) return;
    m_IsIphoneXDevice = GameEntry::HasPlatform() && GameEntry::Platform().IsNotchScreen();
    if (m_IsIphoneXDevice) rect.SetOffsetMax({0.0f, -mBangsHeight});
}

// Adds to the present offset instead of setting it: with a height of 66, a top offset of 0 becomes
// 66. Each further call raises the background again, so call it once per layout.
void UGuiFormBase::SetiPhoneXBg(engine::RectTransform& rect) {
    if (!m_IsIphoneXDevice) return;
    const engine::Vec2 offset = rect.OffsetMax();
    rect.SetOffsetMax({offset.x, offset.y + mBangsHeight});
}

// `m_Language` starts empty, so the first call with a localization present goes through whatever
// the language is. Without one nothing is recorded, and the first pass still happens on a later
// call.
void UGuiFormBase::Localization() {
    if (!GameEntry::HasLocalization()) return;
    const framework::Language current = GameEntry::Localization().GetLanguage();
    if (m_Language && *m_Language == current) return;
    m_Language = current;
    if (isFristLocalization) {
        isFristLocalization = false;
        textsLocalization.clear();
        CollectLocalizations(GetNode(), textsLocalization);
    }
    for (UILocalization* l : textsLocalization) l->SetText();
}

// Sets the text of every localized component found now, even if the language is unchanged. New
// ones join the cached list so that later language changes reach them; none are removed from it.
void UGuiFormBase::ReLocalization() {
    std::vector<UILocalization*> now;
    CollectLocalizations(GetNode(), now);
    for (UILocalization* l : now) {
        if (std::find(textsLocalization.begin(), textsLocalization.end(), l) == textsLocalization.end()) {
            textsLocalization.push_back(l);
        }
        l->SetText();
    }
}

// Null means that the path has no node, or that the node has no button and `isAutoAdd` is off; a
// missing node is never created. Each call adds another listener, and an empty `callBack` just
// looks the button up.
engine::Button* UGuiFormBase::AddButtonListener(const std::string& path, std::function<void()> callBack,
                                                bool isAutoAdd) {
    engine::Node* node = GetNode().Find(path);
    if (node == nullptr) return nullptr;
    auto* button = node->GetComponent<engine::Button>();
    if (button == nullptr && isAutoAdd) button = node->AddComponent<engine::Button>();
    if (button != nullptr && callBack) button->onClick.Add(std::move(callBack));
    return button;
}

// Follows the same lookup and null rules as AddButtonListener, with the callback receiving the
// slider's value as a float.
engine::Slider* UGuiFormBase::AddSliderListener(const std::string& path, std::function<void(float)> callBack,
                                                bool isAutoAdd) {
    engine::Node* node = GetNode().Find(path);
    if (node == nullptr) return nullptr;
    auto* slider = node->GetComponent<engine::Slider>();
    if (slider == nullptr && isAutoAdd) slider = node->AddComponent<engine::Slider>();
    if (slider != nullptr && callBack) slider->onValueChanged.Add(std::move(callBack));
    return slider;
}

// As above for a toggle, whose callback receives a bool.
engine::Toggle* UGuiFormBase::AddToggleListener(const std::string& path, std::function<void(bool)> callBack,
                                                bool isAutoAdd) {
    engine::Node* node = GetNode().Find(path);
    if (node == nullptr) return nullptr;
    auto* toggle = node->GetComponent<engine::Toggle>();
    if (toggle == nullptr && isAutoAdd) toggle = node->AddComponent<engine::Toggle>();
    if (toggle != nullptr && callBack) toggle->onValueChanged.Add(std::move(callBack));
    return toggle;
}

}  // namespace game
