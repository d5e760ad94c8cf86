#pragma once
// One form instance as the form manager tracks it: its serial id, the template asset it
// was made from, its group and place in the group, whether it pauses the forms it covers,
// its covered and paused state, and its root node with the logic component on it.

#include <any>
#include <string>

#include "engine/NodeRef.h"

namespace engine {
class Node;
}

namespace framework {

class UIFormLogic;
class UIGroup;

class UIForm {
public:
    UIForm(engine::Node& root, UIFormLogic& logic, std::string assetName);
    UIForm(const UIForm&) = delete;
    UIForm& operator=(const UIForm&) = delete;

    int SerialId() const { return m_SerialId; }
    const std::string& UIFormAssetName() const { return m_AssetName; }
    UIGroup* GetUIGroup() const { return m_Group; }
    int DepthInUIGroup() const { return m_DepthInUIGroup; }
    bool PauseCoveredUIForm() const { return m_PauseCoveredUIForm; }
    bool Covered() const { return m_Covered; }
    bool Paused() const { return m_Paused; }
    // The form's root node; null once it was destroyed.
    engine::Node* Handle() const { return m_Root.Get(); }
    // The logic; null once the node was destroyed.
    UIFormLogic* Logic() const { return m_Root ? m_Logic : nullptr; }
    template <typename T>
    T* LogicAs() const {
        return dynamic_cast<T*>(Logic());
    }

private:
    friend class UIComponent;
    friend class UIGroup;

    void OnInit(int serialId, UIGroup& group, bool pauseCovered, const std::any& userData);
    void Reuse(int serialId, UIGroup& group, bool pauseCovered);
    void OnOpen(const std::any& userData);
    void OnClose(bool isShutdown, const std::any& userData);
    void OnRecycle();
    void OnPause();
    void OnResume();
    void OnCover();
    void OnReveal();
    void OnRefocus(const std::any& userData);
    void OnUpdate(float elapseSeconds, float realElapseSeconds);
    void OnDepthChanged(int uiGroupDepth, int depthInUIGroup);

    engine::NodeRef m_Root;
    UIFormLogic* m_Logic;
    std::string m_AssetName;
    int m_SerialId = 0;
    UIGroup* m_Group = nullptr;
    int m_DepthInUIGroup = 0;
    bool m_PauseCoveredUIForm = false;
    bool m_Covered = true;
    bool m_Paused = true;
};

}  // namespace framework
