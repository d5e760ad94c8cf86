/*
 * Covers a small difference with an enlarged tap area and turns clicks on it into misses. InitView
 * decides whether the area is needed and sizes it; OnPointerClick reports the miss, then passes
 * the event to OnMissClick and the base button.
 */
#include "game/gameplay/MissBtn.h"

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/PointerEventData.h"
#include "engine/Sprite.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/GameServiceLinks.h"
#include "game/player/StatisticsEvent.h"

namespace game {

MissBtn::MissBtn() {
    SetTransition(engine::Transition::None);
}

void MissBtn::InitView(const std::shared_ptr<engine::Sprite>& res, int id, bool isShowRes) {
    (void)isShowRes;
    mId = id;
    const engine::Rect patch = res && res->pictureRect ? *res->pictureRect : engine::Rect{};
    const auto minSize = static_cast<float>(GameService::DifferentBtnMinSize);
    const bool small = patch.w < minSize || patch.h < minSize;
    GetNode().SetActive(small);
    if (!small) return;
    auto& rect = GetNode().Transform();
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition(patch.Center());
    // Each side is raised on its own. With a minimum of 100, a 60 x 150 patch gives an area of 120
    // x 150.
    rect.SetSizeDelta({patch.w < minSize ? MarginFactor * minSize : patch.w,
                       patch.h < minSize ? MarginFactor * minSize : patch.h});
    if (auto* image = GetNode().GetComponent<engine::Image>()) image->SetRaycastTarget(true);
}

void MissBtn::OnPointerClick(engine::PointerEventData& e) {
    GameServiceLinks::Call(GameServiceLinks::Current().OnEvent, "OnEvent",
                           static_cast<int>(StatisticsEvent::PictureTapMiss));
    // Has to be set before OnMissClick, whose handler reads the pressed object to learn which
    // picture was tapped.
    e.pointerPressRaycast = BelongImg;
    if (OnMissClick) OnMissClick(e);
    engine::Button::OnPointerClick(e);
}

}  // namespace game
