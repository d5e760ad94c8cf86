#pragma once
// The hint marker placed once over each picture: a pulsing circle with a tapping finger
// on the next difference (Click), or a finger that opens and closes to show the pinch
// gesture (Zoom). Its children "TipsIcon" and "Finger" carry the two images.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/TimerHandle.h"
#include "engine/Tween.h"
#include "game/gameplay/TipsType.h"

namespace engine {
class Image;
}

namespace game {

class TipsNode : public engine::Component {
public:
    static constexpr const char* FingerFormat = "Game/ui_Game_icon_{0}";

    // Shows the marker of `tipsType` at world (canvas) position `pos`.
    void ShowTips(TipsType tipsType, engine::Vec2 pos);
    void HideTips();
    TipsType TipsTypeShown() const { return mTipsType; }
    engine::Image* TipsIcon();
    engine::Image* Finger();

protected:
    void OnDisable() override;

private:
    void StopAnimations();
    void ShowFinger(int icon, engine::Vec2 at);

    engine::Image* m_TipsIcon = nullptr;
    engine::Image* m_Finger = nullptr;
    TipsType mTipsType = TipsType::None;
    engine::Tween tween;
    engine::TimerHandle m_FingerTimer;
    bool m_FingerOpen = true;
};

}  // namespace game
