#pragma once
// A named layer of forms with a depth. The forms form a stack: the newest (or refocused)
// form is on top; every form under another is covered, and every form under one that
// pauses covered forms is paused. Refresh keeps the covered and paused states, the depth
// of each form in the group and the node order in step with the stack, calling the forms'
// callbacks for every change.

#include <string>
#include <string_view>
#include <vector>

#include "engine/NodeRef.h"

namespace engine {
class Node;
}

namespace framework {

class UIForm;

class UIGroup {
public:
    // Sorting order step between groups: a group of depth d draws at d × DepthFactor.
    static constexpr int DepthFactor = 10000;

    UIGroup(std::string name, int depth, engine::Node& node);
    UIGroup(const UIGroup&) = delete;
    UIGroup& operator=(const UIGroup&) = delete;

    const std::string& Name() const { return m_Name; }
    int Depth() const { return m_Depth; }
    // Moves the group; every form hears OnDepthChanged.
    void SetDepth(int depth);
    // A paused group pauses all its forms.
    bool Pause() const { return m_Pause; }
    void SetPause(bool pause);
    // The node the group's forms are made under.
    engine::Node* Node() const { return m_Node.Get(); }

    int UIFormCount() const { return static_cast<int>(m_Forms.size()); }
    // The top form, or null.
    UIForm* CurrentUIForm() const { return m_Forms.empty() ? nullptr : m_Forms.front(); }
    bool HasUIForm(int serialId) const { return GetUIForm(serialId) != nullptr; }
    bool HasUIForm(std::string_view assetName) const { return GetUIForm(assetName) != nullptr; }
    UIForm* GetUIForm(int serialId) const;
    // The top-most form made from that asset, or null.
    UIForm* GetUIForm(std::string_view assetName) const;
    std::vector<UIForm*> GetUIForms(std::string_view assetName) const;
    // Top first.
    const std::vector<UIForm*>& GetAllUIForms() const { return m_Forms; }

private:
    friend class UIComponent;

    void AddUIForm(UIForm& form);
    void RemoveUIForm(UIForm& form);
    void RefocusUIForm(UIForm& form);
    void Refresh();
    void Update(float elapseSeconds, float realElapseSeconds);
    bool Contains(const UIForm* form) const;
    void ApplyCanvasOrder();

    std::string m_Name;
    int m_Depth = 0;
    bool m_Pause = false;
    bool m_DepthDirty = false;
    engine::NodeRef m_Node;
    std::vector<UIForm*> m_Forms;  // top first
    std::vector<UIForm*> m_Scratch;
};

}  // namespace framework
