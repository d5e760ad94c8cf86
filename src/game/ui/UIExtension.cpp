/*
 * Opens, finds and closes forms by number, turning the number into a data-table row and the row
 * into an asset path for the framework's UI component. Shared static state carries two rules
 * across calls: one form of the "Third" group at a time, and one awaited open at a time. Both are
 * tracked by the serial id an open returns, which the success and failure handlers compare with
 * the event's. Init clears this state and has to run for each new framework, or the handlers would
 * stay with the old event system. The fades at the end are independent of it and share one linear
 * tween helper.
 */
#include "game/ui/UIExtension.h"

#include "engine/App.h"
#include "engine/CanvasGroup.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Slider.h"
#include "engine/TweenManager.h"
#include "framework/DataTableComponent.h"
#include "framework/EventSystem.h"
#include "framework/OpenUIFormFailureEventArgs.h"
#include "framework/OpenUIFormSuccessEventArgs.h"
#include "framework/UIComponent.h"
#include "framework/UIForm.h"
#include "framework/UIGroup.h"
#include "game/app/GameEntry.h"
#include "game/data/AssetUtility.h"
#include "game/data/QKUIFormInfo.h"
#include "game/ui/UGuiForm.h"

namespace game {
namespace {

constexpr const char* kThirdGroup = "Third";
constexpr const char* kSecondGroup = "Second";

UGuiFormBase* LogicOf(framework::UIForm* form) { return form ? form->LogicAs<UGuiFormBase>() : nullptr; }

// With no time to spend or no app to run tweens, the target value is set at once and an empty
// tween is returned. The tween's target is the `owner` passed here, not the form, so it is not
// under the key that UGuiForm::StopAllRoutines uses.
engine::Tween LinearTo(std::function<float()> get, std::function<void(float)> set, float target, float duration,
                       const void* owner) {
    engine::App* app = engine::App::Current();
    if (duration <= 0.0f || app == nullptr) {
        set(target);
        return {};
    }
    return app->Tweens().To(std::move(get), std::move(set), target, duration).SetEase(engine::Ease::Linear).SetTarget(owner);
}

}  // namespace

// ---- row-based operations ---------------------------------------------------------------

std::string UIExtensionBase::AssetPath(const QKUIFormInfoBase& row) {
    return AssetUtility::GetUIFormAsset(row.AssetName, row.ModuleName, row.RootName);
}

// An empty group name searches the whole UI; a group name that isn't known gives false.
bool UIExtensionBase::HasUIForm(const QKUIFormInfoBase& row, const std::string& uiGroupName) {
    auto& ui = GameEntry::UI();
    const std::string asset = AssetPath(row);
    if (uiGroupName.empty()) return ui.HasUIForm(asset);
    framework::UIGroup* group = ui.GetUIGroup(uiGroupName);
    return group != nullptr && group->HasUIForm(asset);
}

bool UIExtensionBase::IsLoadingUIForm(const QKUIFormInfoBase& row) {
    return GameEntry::UI().IsLoadingUIForm(AssetPath(row));
}

// Chooses between the whole UI and one group as HasUIForm does, with null for an unknown group.
UGuiFormBase* UIExtensionBase::GetUIForm(const QKUIFormInfoBase& row, const std::string& uiGroupName) {
    auto& ui = GameEntry::UI();
    const std::string asset = AssetPath(row);
    if (uiGroupName.empty()) return LogicOf(ui.GetUIForm(asset));
    framework::UIGroup* group = ui.GetUIGroup(uiGroupName);
    return group ? LogicOf(group->GetUIForm(asset)) : nullptr;
}

std::vector<framework::UIForm*> UIExtensionBase::GetUIForms(const QKUIFormInfoBase& row) {
    return GameEntry::UI().GetUIForms(AssetPath(row));
}

std::optional<int> UIExtensionBase::OpenUIForm(const QKUIFormInfoBase& row, std::any userData) {
    auto& ui = GameEntry::UI();
    const std::string asset = AssetPath(row);
    // Loading is checked as well as open, so a second request made while the first is still
    // loading is refused too.
    if (!row.AllowMultiInstance && (ui.IsLoadingUIForm(asset) || ui.HasUIForm(asset))) return std::nullopt;
    return ui.OpenUIForm(asset, row.UIGroupName, row.PauseCoveredUIForm, std::move(userData));
}

// ---- form numbers -------------------------------------------------------------------------

void UIExtension::Init() {
    // A new framework has a new event system: the handlers go there on the next open.
    s_HandlersInstalled = false;
    s_IsShowForm = false;
    s_UIFormSerialId.reset();
    s_ThirdSerialId.reset();
    // An awaited open still pending here is dropped without either of its callbacks being called.
    s_UIFormTcs.reset();
}

// The form's number is used directly as the row id. Null covers a missing core, table or row
// alike.
const QKUIFormInfo* UIExtension::GetUIFormInfo(UIFormId uiFormId) {
    if (!GameEntry::HasCore()) return nullptr;
    auto* table = GameEntry::DataTable().GetDataTable<QKUIFormInfo>();
    return table ? table->GetDataRow(static_cast<int>(uiFormId)) : nullptr;
}

// Subscribes once per framework, on the first open whose row is found. The address of the static
// `key` identifies the subscriber, with 1 and 2 telling the two handlers apart.
void UIExtension::EnsureEventHandlers() {
    if (s_HandlersInstalled) return;
    s_HandlersInstalled = true;
    auto& events = GameEntry::Event();
    static int key = 0;
    events.Subscribe(framework::OpenUIFormSuccessEventArgs::EventId, {&key, 1},
                     [](const void*, const framework::GameEventArgs& e) {
                         const auto& args = static_cast<const framework::OpenUIFormSuccessEventArgs&>(e);
                         // Successes of other forms arrive here too; only the awaited serial id
                         // goes on to settle the pending open.
                         if (!s_UIFormSerialId || *s_UIFormSerialId != args.SerialId || !s_UIFormTcs) return;
                         // The callbacks are moved out and the shared state cleared before any is
                         // called, so a callback can start another awaited open without having it
                         // wiped afterwards.
                         auto pending = std::move(*s_UIFormTcs);
                         s_UIFormTcs.reset();
                         s_UIFormSerialId.reset();
                         auto* form = args.Form ? args.Form->LogicAs<UGuiForm>() : nullptr;
                         if (form != nullptr && pending.onOpened) {
                             pending.onOpened(*form);
                         } else if (pending.onFailed) {
                             pending.onFailed("The opened form is not a game form.");
                         }
                     });
    events.Subscribe(framework::OpenUIFormFailureEventArgs::EventId, {&key, 2},
                     [](const void*, const framework::GameEventArgs& e) {
                         const auto& args = static_cast<const framework::OpenUIFormFailureEventArgs&>(e);
                         // A "Third" form that never opened must not block the group.
                         if (s_ThirdSerialId && *s_ThirdSerialId == args.SerialId) {
                             s_IsShowForm = false;
                             s_ThirdSerialId.reset();
                         }
                         // The "Third" bookkeeping above applies to any failed form of that group;
                         // from here on only the awaited one matters.
                         if (!s_UIFormSerialId || *s_UIFormSerialId != args.SerialId || !s_UIFormTcs) return;
                         auto pending = std::move(*s_UIFormTcs);
                         s_UIFormTcs.reset();
                         s_UIFormSerialId.reset();
                         if (pending.onFailed) pending.onFailed(args.ErrorMessage);
                     });
}

// Null means an unknown number, a "Third" form already showing or loading, or a row that allows
// one instance and already has it. For example, after one "Third" form opens, a second is refused
// until the first closes or fails to load.
std::optional<int> UIExtension::OpenUIForm(UIFormId uiFormId, std::any userData) {
    const QKUIFormInfo* row = GetUIFormInfo(uiFormId);
    if (row == nullptr) {
        engine::Log::Warning("Can not load UI form '" + std::to_string(static_cast<int>(uiFormId)) +
                             "' from data table.");
        return std::nullopt;
    }
    EnsureEventHandlers();
    const bool third = row->UIGroupName == kThirdGroup;
    if (third && s_IsShowForm) return std::nullopt;
    const auto serialId = UIExtensionBase::OpenUIForm(*row, std::move(userData));
    // The group is marked as taken only when a serial id came back, so a refused open doesn't
    // block later ones.
    if (third && serialId) {
        s_IsShowForm = true;
        s_ThirdSerialId = serialId;
    }
    return serialId;
}

void UIExtension::CloseUIForm(UGuiFormBase& uiForm) {
    framework::UIForm* form = uiForm.GetUIForm();
    if (form == nullptr) return;
    // The group is looked up before the close, so nothing is asked of the form afterwards.
    const framework::UIGroup* group = form->GetUIGroup();
    const bool third = group != nullptr && group->Name() == kThirdGroup;
    GameEntry::UI().CloseUIForm(form);
    if (third) {
        s_IsShowForm = false;
        s_ThirdSerialId.reset();
    }
}

// The warning covers an unknown number, a form that isn't open, and one whose logic isn't a
// UGuiForm.
void UIExtension::CloseUIForm(UIFormId uiFormId) {
    UGuiForm* form = GetUIForm(uiFormId);
    if (form == nullptr) {
        engine::Log::Warning("Can not close UI form '" + ToString(uiFormId) + "'");
        return;
    }
    CloseUIForm(*form);
}

bool UIExtension::HasUIForm(UIFormId uiFormId, const std::string& uiGroupName) {
    const QKUIFormInfo* row = GetUIFormInfo(uiFormId);
    return row != nullptr && UIExtensionBase::HasUIForm(*row, uiGroupName);
}

bool UIExtension::IsLoadingUIForm(UIFormId uiFormId) {
    const QKUIFormInfo* row = GetUIFormInfo(uiFormId);
    return row != nullptr && UIExtensionBase::IsLoadingUIForm(*row);
}

UGuiForm* UIExtension::GetUIForm(UIFormId uiFormId, const std::string& uiGroupName) {
    const QKUIFormInfo* row = GetUIFormInfo(uiFormId);
    if (row == nullptr) return nullptr;
    // A form whose logic derives only from UGuiFormBase gives null here, though the row-based
    // lookup finds it.
    return dynamic_cast<UGuiForm*>(UIExtensionBase::GetUIForm(*row, uiGroupName));
}

std::vector<framework::UIForm*> UIExtension::GetUIForms(UIFormId uiFormId) {
    const QKUIFormInfo* row = GetUIFormInfo(uiFormId);
    if (row == nullptr) {
        engine::Log::Warning("Can not load UI form '" + ToString(uiFormId) + "' from data table.");
        return {};
    }
    return UIExtensionBase::GetUIForms(*row);
}

// An empty name, a missing UI or an unknown group counts as 0.
int UIExtension::GetIUICount(const std::string& groupName) {
    if (groupName.empty() || !GameEntry::HasUI()) return 0;
    framework::UIGroup* group = GameEntry::UI().GetUIGroup(groupName);
    return group ? group->UIFormCount() : 0;
}

// Two forms in "Second" and one in "Third" give 3.
int UIExtension::GetIUIGroup() { return GetIUICount(kSecondGroup) + GetIUICount(kThirdGroup); }

// Exactly one open can be waiting. `onFailed` may run before this returns, when the open is
// refused outright; otherwise the event handlers settle it later.
void UIExtension::AwaitOpenUIForm(UIFormId uiFormId, std::any userData, std::function<void(UGuiForm&)> onOpened,
                                  std::function<void(const std::string&)> onFailed) {
    // One awaitable open at a time: the one it replaces learns that it will not complete.
    if (s_UIFormTcs) {
        // Cleared before the replaced caller is told, so its callback doesn't find its own entry
        // still pending.
        auto replaced = std::move(*s_UIFormTcs);
        s_UIFormTcs.reset();
        if (replaced.onFailed) replaced.onFailed("Replaced by a newer open.");
    }
    // A refused open leaves the serial id empty, so no later event can match it.
    s_UIFormSerialId = OpenUIForm(uiFormId, std::move(userData));
    if (!s_UIFormSerialId) {
        if (onFailed) onFailed("Can not open UI form '" + ToString(uiFormId) + "'.");
        return;
    }
    // The handlers need both the serial id and this entry; they ignore an event while either is
    // missing.
    s_UIFormTcs = Pending{std::move(onOpened), std::move(onFailed)};
}

// The setter tests the node reference first, so a step that comes after the node is gone doesn't
// write to the canvas group. A duration of 0 or less sets the alpha at once.
void UIExtension::FadeToAlpha(engine::CanvasGroup& canvasGroup, float alpha, float duration) {
    engine::CanvasGroup* group = &canvasGroup;
    engine::NodeRef node = canvasGroup.GetNode().Ref();
    LinearTo([group] { return group->Alpha(); },
             [group, node](float v) {
                 if (node) group->SetAlpha(v);
             },
             alpha, duration, group);
}

// Works as FadeToAlpha does, with the slider as the tween's target and its present value as the
// start.
void UIExtension::SmoothValue(engine::Slider& slider, float value, float duration) {
    engine::Slider* s = &slider;
    engine::NodeRef node = slider.GetNode().Ref();
    LinearTo([s] { return s->Value(); },
             [s, node](float v) {
                 if (node) s->SetValue(v);
             },
             value, duration, s);
}

// Only the x scale is read as the start, and one number is written back for the whole scale, so
// this suits nodes scaled evenly. The tween's target is the node, not the canvas group, which
// keeps it apart from a fade running on the same group.
void UIExtension::SclaeTo(engine::CanvasGroup& canvasGroup, float scale, float duration) {
    engine::Node* n = &canvasGroup.GetNode();
    engine::NodeRef node = n->Ref();
    LinearTo([n] { return n->Transform().LocalScale().x; },
             [n, node](float v) {
                 if (node) n->Transform().SetLocalScale(v);
             },
             scale, duration, n);
}

}  // namespace game
