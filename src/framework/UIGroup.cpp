/*
 * Keeps a stack of forms, the front of the vector being the top, and turns changes to it into
 * cover, pause and depth callbacks. Adding and refocusing only reorder the vector, so the caller
 * has to run Refresh afterwards; removal sends the leaving form's callbacks itself, but the forms
 * left behind still need a Refresh. SetDepth and SetPause refresh on their own. The group holds
 * plain pointers and never deletes a form.
 */
#include "framework/UIGroup.h"

#include <algorithm>

#include "engine/Canvas.h"
#include "engine/Node.h"
#include "framework/UIForm.h"

namespace framework {

UIGroup::UIGroup(std::string name, int depth, engine::Node& node)
    : m_Name(std::move(name)), m_Depth(depth), m_Node(node.Ref()) {
    ApplyCanvasOrder();
}

// Without the sorting override the canvas would follow its parent canvas and ignore the order set
// here. Depth 3 gives 30000.
void UIGroup::ApplyCanvasOrder() {
    engine::Node* node = m_Node.Get();
    if (!node) return;
    auto* canvas = node->GetComponent<engine::Canvas>();
    if (!canvas) canvas = node->AddComponent<engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(m_Depth * DepthFactor);
}

void UIGroup::SetDepth(int depth) {
    if (depth == m_Depth) return;
    m_Depth = depth;
    // The forms keep their places in the stack, so without this flag Refresh would see no
    // difference and skip OnDepthChanged.
    m_DepthDirty = true;
    ApplyCanvasOrder();
    Refresh();
}

void UIGroup::SetPause(bool pause) {
    if (pause == m_Pause) return;
    m_Pause = pause;
    Refresh();
}

UIForm* UIGroup::GetUIForm(int serialId) const {
    for (UIForm* f : m_Forms) {
        if (f->SerialId() == serialId) return f;
    }
    return nullptr;
}

UIForm* UIGroup::GetUIForm(std::string_view assetName) const {
    for (UIForm* f : m_Forms) {
        if (f->UIFormAssetName() == assetName) return f;
    }
    return nullptr;
}

std::vector<UIForm*> UIGroup::GetUIForms(std::string_view assetName) const {
    std::vector<UIForm*> forms;
    for (UIForm* f : m_Forms) {
        if (f->UIFormAssetName() == assetName) forms.push_back(f);
    }
    return forms;
}

bool UIGroup::Contains(const UIForm* form) const {
    return std::find(m_Forms.begin(), m_Forms.end(), form) != m_Forms.end();
}

void UIGroup::AddUIForm(UIForm& form) {
    m_Forms.insert(m_Forms.begin(), &form);
}

void UIGroup::RemoveUIForm(UIForm& form) {
    const auto it = std::find(m_Forms.begin(), m_Forms.end(), &form);
    if (it == m_Forms.end()) return;
    m_Forms.erase(it);
    // A form leaves covered and paused, so its last callbacks mirror its first ones.
    if (!form.m_Covered) {
        form.m_Covered = true;
        form.OnCover();
    }
    if (!form.m_Paused) {
        form.m_Paused = true;
        form.OnPause();
    }
}

void UIGroup::RefocusUIForm(UIForm& form) {
    const auto it = std::find(m_Forms.begin(), m_Forms.end(), &form);
    if (it == m_Forms.end()) return;
    m_Forms.erase(it);
    m_Forms.insert(m_Forms.begin(), &form);
}

void UIGroup::Refresh() {
    // Callbacks may open or close forms; walk a copy and skip forms that left meanwhile.
    std::vector<UIForm*> forms = m_Forms;
    const bool depthDirty = m_DepthDirty;
    // Cleared before the callbacks run, so a nested Refresh does not repeat the notice.
    m_DepthDirty = false;

    // Nodes in draw order: bottom first, the top form last.
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
        engine::Node* node = (*it)->Handle();
        // Moving each node to the end in turn leaves the top form last. A node under another
        // parent stays where it is.
        if (node && node->Parent() == m_Node.Get()) node->SetAsLastSibling();
    }

    bool pause = m_Pause;
    bool cover = false;
    // Counts down from the top: three forms get 3, 2 and 1.
    int depth = static_cast<int>(forms.size());
    for (UIForm* form : forms) {
        if (!Contains(form)) continue;
        if (depthDirty || form->m_DepthInUIGroup != depth) form->OnDepthChanged(m_Depth, depth);
        --depth;
        if (pause) {
            if (!form->m_Covered) {
                form->m_Covered = true;
                form->OnCover();
            }
            if (!form->m_Paused) {
                form->m_Paused = true;
                form->OnPause();
            }
            continue;
        }
        if (form->m_Paused) {
            form->m_Paused = false;
            form->OnResume();
        }
        // Set after the form itself was resumed, so it takes effect from the next form down.
        if (form->m_PauseCoveredUIForm) pause = true;
        if (cover) {
            if (!form->m_Covered) {
                form->m_Covered = true;
                form->OnCover();
            }
        } else {
            if (form->m_Covered) {
                form->m_Covered = false;
                form->OnReveal();
            }
            cover = true;
        }
    }
}

void UIGroup::Update(float elapseSeconds, float realElapseSeconds) {
    // OnUpdate may change m_Forms, so the loop walks a copy; keeping it as a member reuses its
    // storage from frame to frame.
    m_Scratch.assign(m_Forms.begin(), m_Forms.end());
    for (UIForm* form : m_Scratch) {
        if (!Contains(form)) continue;
        if (form->m_Paused) break;  // everything below a paused form is paused too
        form->OnUpdate(elapseSeconds, realElapseSeconds);
    }
}

}  // namespace framework
