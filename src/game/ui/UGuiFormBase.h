#pragma once
// Base of every form's logic in the framework layer: the form's sorting canvas and group
// alpha, the notch inset, the localized texts of the form (applied on open and again when
// the language changes), and helpers that wire buttons, sliders and toggles by child path.

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/Language.h"
#include "framework/UIFormLogic.h"

namespace engine {
class Button;
class Canvas;
class CanvasGroup;
class Node;
class RectTransform;
class Slider;
class Toggle;
}  // namespace engine

namespace framework {
class GameEventArgs;
}

namespace game {

class UILocalization;

class UGuiFormBase : public framework::UIFormLogic {
public:
    static constexpr int DepthFactor = 100;
    static constexpr float FadeTime = 0.4f;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    // Set when the form has begun closing; cleared on open.
    bool IsLeave() const { return m_IsLeave; }
    bool IsBangsHeight() const { return m_IsBangsHeight; }
    void SetIsBangsHeight(bool value) { m_IsBangsHeight = value; }
    bool IsIphoneXDevice() const { return m_IsIphoneXDevice; }
    int OriginalDepth() const { return m_OriginalDepth; }
    // The form canvas's current sorting order.
    int Depth() const;
    engine::CanvasGroup* CanvasGroup() const { return m_CanvasGroup; }
    engine::Canvas* CachedCanvas() const { return m_CachedCanvas; }

    static void SetMainFont(const std::string& font) {
        if (!font.empty()) s_MainFont = font;
    }
    static const std::string& MainFont() { return s_MainFont; }

    // Canvas, alpha, stretch, notch inset (when IsBangsHeight) and background extension.
    void InitForm();
    // In portrait, asks the platform for a notch and lowers the form's top edge by it.
    void OpeniPhoneX(engine::RectTransform& rect);
    // Raises a background back over the notch area.
    void SetiPhoneXBg(engine::RectTransform& rect);
    bool IsPortrait() const;

    // Applies every localized text of the form when the language changed since last time.
    void Localization();
    // Picks up localized texts created after the form's first localization.
    void ReLocalization();
    virtual void OnOrientationChanged(int orientation) { (void)orientation; }

    // The widget at `path` (relative to the form) with `callBack` attached, or null. With
    // `isAutoAdd` a missing button, slider or toggle is added.
    engine::Button* AddButtonListener(const std::string& path, std::function<void()> callBack, bool isAutoAdd = false);
    engine::Slider* AddSliderListener(const std::string& path, std::function<void(float)> callBack,
                                      bool isAutoAdd = false);
    engine::Toggle* AddToggleListener(const std::string& path, std::function<void(bool)> callBack,
                                      bool isAutoAdd = false);

protected:
    virtual void OnEventHandle(const void* sender, const framework::GameEventArgs& e);
    void SetLeave(bool leave) { m_IsLeave = leave; }
    // Finds the form's canvas and group alpha, adding them when missing.
    void SetUpCanvas();

    float mBangsHeight = 44.0f;
    std::vector<UILocalization*> textsLocalization;
    bool isFristLocalization = true;
    std::optional<framework::Language> m_Language;
    engine::Canvas* m_CachedCanvas = nullptr;
    engine::CanvasGroup* m_CanvasGroup = nullptr;
    int m_OriginalDepth = 0;

private:
    static inline std::string s_MainFont;
    bool m_IsLeave = false;
    bool m_IsBangsHeight = true;
    bool m_IsIphoneXDevice = false;
    bool m_Subscribed = false;
};

}  // namespace game
