/*
 * Gives a UI group's node its own sorting canvas and stretches it over its parent, applying the
 * stored depth again at start.
 */
#include "game/ui/UGuiGroupHelper.h"

#include "engine/Canvas.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"

namespace game {

void UGuiGroupHelper::Awake() {
    m_CachedCanvas = GetNode().GetComponent<engine::Canvas>();
    if (m_CachedCanvas == nullptr) m_CachedCanvas = GetNode().AddComponent<engine::Canvas>();
}

void UGuiGroupHelper::Start() {
    SetDepth(m_Depth);
    engine::RectTransform& rect = Transform();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetAnchoredPosition({0, 0});
    rect.SetSizeDelta({0, 0});
}

void UGuiGroupHelper::SetDepth(int depth) {
    m_Depth = depth;
    // A depth may be set before Awake has run, so the canvas is fetched here if needed.
    if (m_CachedCanvas == nullptr) Awake();
    m_CachedCanvas->SetOverrideSorting(true);
    m_CachedCanvas->SetSortingOrder(depth * DepthFactor);
}

}  // namespace game
