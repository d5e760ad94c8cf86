#pragma once
// The tap area of one difference on one picture. The button's own image shows the patch
// (drawn on the changed picture only); its "Clickable" child is the area that takes taps,
// raised to the minimum tap size around the patch so small differences stay easy to hit.

#include <functional>
#include <memory>

#include "engine/Button.h"
#include "engine/Math.h"

namespace engine {
class Image;
class Sprite;
struct PointerEventData;
}  // namespace engine

namespace game {

class DifferentBtn : public engine::Button {
public:
    DifferentBtn();

    // Called with the pointer event and the slot index while the difference is not found.
    std::function<void(engine::PointerEventData&, int)> OnDifferentClick;

    // Places the button over the patch rectangle (picture units, lower-left origin) and
    // sizes the tap area; the patch is drawn only when `isShowRes`.
    void InitView(const std::shared_ptr<engine::Sprite>& res, int id, bool isShowRes);
    // Lets go of the patch shown (a slot the stage leaves empty, a board that closes).
    void ReleaseView();
    void SetIsClick() { isClick = true; }
    bool IsClick() const { return isClick; }
    int Id() const { return mId; }
    // Debug view: tints the tap area so it can be seen.
    void ShowGMRang();
    bool IsShowGMRang() const { return isShowGMRang; }
    // The tap area's centre in world (canvas) units.
    engine::Vec2 ClickableWorldCenter();
    engine::Image* Clickable();

    void OnPointerClick(engine::PointerEventData& e) override;

private:
    engine::Image* mChickable = nullptr;
    int mId = 0;
    bool isShowGMRang = false;
    bool isClick = false;
};

}  // namespace game
