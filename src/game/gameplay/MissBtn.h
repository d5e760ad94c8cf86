#pragma once
// A slightly larger area around a small difference, laid out behind the difference
// buttons: a tap inside the raised tap area still finds the difference, one in the margin
// around it counts as a wrong tap on the picture the area belongs to.

#include <functional>
#include <memory>

#include "engine/Button.h"
#include "engine/NodeRef.h"

namespace engine {
class Sprite;
struct PointerEventData;
}  // namespace engine

namespace game {

class MissBtn : public engine::Button {
public:
    // How much larger than the minimum tap size the miss margin reaches.
    static constexpr float MarginFactor = 1.2f;

    MissBtn();

    // The picture this area lies on; the wrong-tap logic reads it as the pressed object.
    engine::NodeRef BelongImg;
    std::function<void(engine::PointerEventData&)> OnMissClick;

    // Active only around a patch narrower or lower than the minimum tap size.
    void InitView(const std::shared_ptr<engine::Sprite>& res, int id, bool isShowRes);
    int Id() const { return mId; }

    void OnPointerClick(engine::PointerEventData& e) override;

private:
    int mId = 0;
};

}  // namespace game
