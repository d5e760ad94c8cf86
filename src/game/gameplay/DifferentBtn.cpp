/*
 * Lays one difference's button over its patch and passes taps on with the slot index. InitView
 * resets the found and debug flags, places the button and sizes the separate tap area, so it has
 * to run again whenever a slot gets another patch. The tap area is looked up on first use and
 * shared by InitView, the debug tint and the centre calculation.
 */
#include "game/gameplay/DifferentBtn.h"

#include <algorithm>

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/PointerEventData.h"
#include "engine/Sprite.h"
#include "game/gameplay/GameService.h"

namespace game {

namespace {

constexpr engine::Color kGMRangOn{0.5f, 0.0f, 0.0f, 0.5f};            // "#80000080"
constexpr engine::Color kGMRangOff{1.0f, 1.0f, 1.0f, 1.0f / 255.0f};  // "#FFFFFF01"

}  // namespace

DifferentBtn::DifferentBtn() {
    SetTransition(engine::Transition::None);
}

// The child is cached after the first successful search; while it is absent the result is null and
// the next call searches again.
engine::Image* DifferentBtn::Clickable() {
    if (mChickable == nullptr) {
        if (engine::Node* child = GetNode().FindChild("Clickable"))
            mChickable = child->GetComponent<engine::Image>();
    }
    return mChickable;
}

void DifferentBtn::ReleaseView() {
    if (auto* image = GetNode().GetComponent<engine::Image>()) image->SetSprite(nullptr);
}

void DifferentBtn::InitView(const std::shared_ptr<engine::Sprite>& res, int id, bool isShowRes) {
    isShowGMRang = false;
    isClick = false;
    mId = id;
    // A null sprite, or one without a picture rectangle, gives an empty rectangle: the button gets
    // no size, yet its tap area still gets the minimum.
    const engine::Rect patch = res && res->pictureRect ? *res->pictureRect : engine::Rect{};
    auto& rect = GetNode().Transform();
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition({patch.x, patch.y});
    rect.SetSizeDelta({patch.w, patch.h});
    if (auto* image = GetNode().GetComponent<engine::Image>()) {
        image->SetSprite(res);
        image->SetRaycastTarget(false);
        // On the unchanged picture the patch is kept but fully transparent.
        image->SetColor(engine::Color::White().WithAlpha(isShowRes ? 1.0f : 0.0f));
    }
    engine::Image* area = Clickable();
    if (area == nullptr) return;
    const auto minSize = static_cast<float>(GameService::DifferentBtnMinSize);
    auto& areaRect = area->GetNode().Transform();
    areaRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    areaRect.SetPivot({0.5f, 0.5f});
    areaRect.SetAnchoredPosition({0, 0});
    // Width and height are raised separately, so a long thin patch keeps its length and gains
    // thickness alone.
    areaRect.SetSizeDelta({std::max(patch.w, minSize), std::max(patch.h, minSize)});
    area->SetColor(kGMRangOff);
    area->SetRaycastTarget(true);
}

void DifferentBtn::ShowGMRang() {
    isShowGMRang = !isShowGMRang;
    if (engine::Image* area = Clickable()) area->SetColor(isShowGMRang ? kGMRangOn : kGMRangOff);
}

engine::Vec2 DifferentBtn::ClickableWorldCenter() {
    engine::Image* area = Clickable();
    const auto& rect = area ? area->GetNode().Transform() : GetNode().Transform();
    return rect.LocalToWorld(rect.GetRect().Center());
}

void DifferentBtn::OnPointerClick(engine::PointerEventData& e) {
    // The find is reported just while the slot is open; the base button handles the click in both
    // cases.
    if (!isClick && OnDifferentClick) OnDifferentClick(e, mId);
    engine::Button::OnPointerClick(e);
}

}  // namespace game
