#pragma once
// Base of every form's logic: a component on the form's root node that the form manager
// calls through the form's life. The base keeps the form visible while it is open and not
// paused; forms that override a callback call the base first.
//
// Order of calls: OnInit once per instance → OnOpen → (OnDepthChanged, OnCover/OnReveal,
// OnPause/OnResume, OnRefocus, OnUpdate each frame while not paused) → OnCover, OnPause
// (when it was not already) → OnClose → OnRecycle; a reused instance starts again at OnOpen.

#include <any>
#include <string>

#include "engine/Component.h"

namespace framework {

class UIForm;

class UIFormLogic : public engine::Component {
public:
    UIFormLogic() = default;
    ~UIFormLogic() override = default;

    UIForm* GetUIForm() const { return m_UIForm; }
    // Open and not yet closed.
    bool Available() const { return m_Available; }
    // Whether the form's node is shown.
    bool Visible() const;
    void SetVisible(bool visible);

    virtual void OnInit(const std::any& userData);
    virtual void OnRecycle() {}
    virtual void OnOpen(const std::any& userData);
    virtual void OnClose(bool isShutdown, const std::any& userData);
    virtual void OnPause();
    virtual void OnResume();
    virtual void OnCover() {}
    virtual void OnReveal() {}
    virtual void OnRefocus(const std::any& userData) { (void)userData; }
    virtual void OnUpdate(float elapseSeconds, float realElapseSeconds) {
        (void)elapseSeconds;
        (void)realElapseSeconds;
    }
    virtual void OnDepthChanged(int uiGroupDepth, int depthInUIGroup) {
        (void)uiGroupDepth;
        (void)depthInUIGroup;
    }

private:
    friend class UIForm;
    UIForm* m_UIForm = nullptr;
    bool m_Available = false;
};

}  // namespace framework
