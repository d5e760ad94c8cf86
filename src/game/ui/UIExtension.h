#pragma once
// Opening, finding and closing forms by number. A form number is the row id of the
// UIFormInfo table, which names the form's template, group and flags. At most one form of
// the group "Third" opened here shows at a time: further opens in that group are refused
// until it is closed here.

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/ui/UIFormId.h"

namespace engine {
class CanvasGroup;
class Slider;
}  // namespace engine

namespace framework {
class UIForm;
}

namespace game {

class QKUIFormInfoBase;
class QKUIFormInfo;
class UGuiForm;
class UGuiFormBase;

// The same operations keyed by the table row itself.
class UIExtensionBase {
public:
    static bool HasUIForm(const QKUIFormInfoBase& row, const std::string& uiGroupName = {});
    static bool IsLoadingUIForm(const QKUIFormInfoBase& row);
    static UGuiFormBase* GetUIForm(const QKUIFormInfoBase& row, const std::string& uiGroupName = {});
    static std::vector<framework::UIForm*> GetUIForms(const QKUIFormInfoBase& row);
    // Null when the row allows one instance and one is open or loading.
    static std::optional<int> OpenUIForm(const QKUIFormInfoBase& row, std::any userData = {});
    static std::string AssetPath(const QKUIFormInfoBase& row);
};

class UIExtension {
public:
    // Clears the "Third" flag and any pending awaitable open.
    static void Init();

    static std::optional<int> OpenUIForm(UIFormId uiFormId, std::any userData = {});
    static std::optional<int> OpenUIForm(int uiFormId, std::any userData = {}) {
        return OpenUIForm(static_cast<UIFormId>(uiFormId), std::move(userData));
    }
    static void CloseUIForm(UIFormId uiFormId);
    static void CloseUIForm(int uiFormId) { CloseUIForm(static_cast<UIFormId>(uiFormId)); }
    static void CloseUIForm(UGuiFormBase& uiForm);

    static bool HasUIForm(UIFormId uiFormId, const std::string& uiGroupName = {});
    static bool IsLoadingUIForm(UIFormId uiFormId);
    static UGuiForm* GetUIForm(UIFormId uiFormId, const std::string& uiGroupName = {});
    static std::vector<framework::UIForm*> GetUIForms(UIFormId uiFormId);
    static const QKUIFormInfo* GetUIFormInfo(UIFormId uiFormId);
    // Forms open in the groups "Second" and "Third" together.
    static int GetIUIGroup();
    static int GetIUIGroup(const std::string& uiGroupName) { return GetIUICount(uiGroupName); }
    static int GetIUICount(const std::string& groupName);

    // Opens a form and reports the opened form or the reason it failed. A refused open
    // fails at once; a newer awaitable open replaces (and fails) the pending one.
    static void AwaitOpenUIForm(UIFormId uiFormId, std::any userData, std::function<void(UGuiForm&)> onOpened,
                                std::function<void(const std::string&)> onFailed);

    // Frame-stepped linear moves of a group alpha, a slider value and a uniform scale; a
    // duration of 0 or less sets the target at once.
    static void FadeToAlpha(engine::CanvasGroup& canvasGroup, float alpha, float duration);
    static void SmoothValue(engine::Slider& slider, float value, float duration);
    static void SclaeTo(engine::CanvasGroup& canvasGroup, float scale, float duration);

    static bool IsShowForm() { return s_IsShowForm; }

private:
    static void EnsureEventHandlers();
    static inline bool s_IsShowForm = false;
    static inline std::optional<int> s_UIFormSerialId;
    static inline std::optional<int> s_ThirdSerialId;
    struct Pending {
        std::function<void(UGuiForm&)> onOpened;
        std::function<void(const std::string&)> onFailed;
    };
    static inline std::optional<Pending> s_UIFormTcs;
    static inline bool s_HandlersInstalled = false;
};

}  // namespace game
