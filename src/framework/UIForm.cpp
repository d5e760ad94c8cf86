/*
 * Passes life-cycle calls on to the logic component and keeps the state of the current opening;
 * once the root node is destroyed, Logic() gives null and the calls are dropped.
 */
#include "framework/UIForm.h"

#include "engine/Node.h"
#include "framework/UIFormLogic.h"

namespace framework {

UIForm::UIForm(engine::Node& root, UIFormLogic& logic, std::string assetName)
    : m_Root(root.Ref()), m_Logic(&logic), m_AssetName(std::move(assetName)) {
    // The back link lets the logic reach its form through GetUIForm.
    logic.m_UIForm = this;
}

void UIForm::OnInit(int serialId, UIGroup& group, bool pauseCovered, const std::any& userData) {
    // State is set first, so the logic can read its serial id and group inside OnInit.
    Reuse(serialId, group, pauseCovered);
    if (auto* logic = Logic()) logic->OnInit(userData);
}

void UIForm::Reuse(int serialId, UIGroup& group, bool pauseCovered) {
    m_SerialId = serialId;
    m_Group = &group;
    m_DepthInUIGroup = 0;
    m_PauseCoveredUIForm = pauseCovered;
    // Each opening starts covered and paused, whatever state the last one ended in.
    m_Covered = true;
    m_Paused = true;
}

void UIForm::OnOpen(const std::any& userData) {
    if (auto* logic = Logic()) logic->OnOpen(userData);
}

void UIForm::OnClose(bool isShutdown, const std::any& userData) {
    if (auto* logic = Logic()) logic->OnClose(isShutdown, userData);
}

void UIForm::OnRecycle() {
    // The logic runs before the reset and can still read the old serial id. The asset name stays,
    // because the pool is searched by it.
    if (auto* logic = Logic()) logic->OnRecycle();
    m_SerialId = 0;
    m_DepthInUIGroup = 0;
    m_PauseCoveredUIForm = false;
}

void UIForm::OnPause() {
    if (auto* logic = Logic()) logic->OnPause();
}

void UIForm::OnResume() {
    if (auto* logic = Logic()) logic->OnResume();
}

void UIForm::OnCover() {
    if (auto* logic = Logic()) logic->OnCover();
}

void UIForm::OnReveal() {
    if (auto* logic = Logic()) logic->OnReveal();
}

void UIForm::OnRefocus(const std::any& userData) {
    if (auto* logic = Logic()) logic->OnRefocus(userData);
}

void UIForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    if (auto* logic = Logic()) logic->OnUpdate(elapseSeconds, realElapseSeconds);
}

void UIForm::OnDepthChanged(int uiGroupDepth, int depthInUIGroup) {
    // Stored before the call, so the logic sees the new depth through its form too.
    m_DepthInUIGroup = depthInUIGroup;
    if (auto* logic = Logic()) logic->OnDepthChanged(uiGroupDepth, depthInUIGroup);
}

}  // namespace framework
