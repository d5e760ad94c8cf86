/*
 * Ties the node's visibility to the form's state: OnOpen and OnResume show it, OnPause and OnClose
 * hide it.
 */
#include "framework/UIFormLogic.h"

#include "engine/Node.h"

namespace framework {

bool UIFormLogic::Visible() const {
    return GetNode().ActiveSelf();
}

void UIFormLogic::SetVisible(bool visible) {
    // Leaves the node alone when nothing changes, as when OnClose follows an OnPause that has
    // hidden it already.
    if (GetNode().ActiveSelf() != visible) GetNode().SetActive(visible);
}

void UIFormLogic::OnInit(const std::any& userData) {
    (void)userData;
}

void UIFormLogic::OnOpen(const std::any& userData) {
    (void)userData;
    m_Available = true;
    SetVisible(true);
}

void UIFormLogic::OnClose(bool isShutdown, const std::any& userData) {
    (void)isShutdown;
    (void)userData;
    SetVisible(false);
    m_Available = false;
}

void UIFormLogic::OnPause() {
    SetVisible(false);
}

void UIFormLogic::OnResume() {
    SetVisible(true);
}

}  // namespace framework
