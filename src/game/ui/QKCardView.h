#pragma once
// A stack of cards fanned out sideways around a fractional position `current`: the card
// nearest to it is on top, the others step away by `offset` per card, optionally shrink
// and fade with their distance, and the stack can advance by itself every few seconds.
// Dragging moves `current`; releasing settles it on the nearest card; tapping a card
// brings it to the top. Cards are built from a card template (and an optional companion
// template each, built under a parent of its own).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/NodeRef.h"
#include "engine/PointerHandlers.h"
#include "engine/Tween.h"

namespace engine {
class Node;
class Template;
}  // namespace engine

namespace game {

// A piecewise-linear curve over the distance from `current` (keys sorted by x; clamped at
// both ends).
struct CardCurve {
    std::vector<engine::Vec2> keys;
    float Evaluate(float x) const;
};

class QKCardView : public engine::Component,
                   public engine::BeginDragHandler,
                   public engine::DragHandler,
                   public engine::EndDragHandler,
                   public engine::PointerClickHandler {
public:
    struct Card {
        engine::NodeRef root;
        engine::NodeRef page;  // the companion, when there is a companion template
    };
    static constexpr float kSettleSeconds = 0.2f;
    static constexpr double kAutoChangeSeconds = 5.0;

    // What cards and companions are built from; the companions go under `pageParent`.
    void SetTemplate(std::shared_ptr<const engine::Template> card);
    void SetPageTemplate(std::shared_ptr<const engine::Template> page, engine::Node& pageParent);

    engine::Vec2 offset{100, 0};
    float mMoveSpeed = 0.01f;
    bool IfLoop = false;
    bool m_IsScale = false;
    float m_ReduceScale = 0.2f;
    bool m_ChangeAlpha = true;
    bool m_ChangeColor = true;  // reserved
    bool m_AutoChangeTop = false;
    bool m_UseCurve = false;
    CardCurve ScaleCurve;
    CardCurve PosCurve;
    bool mDisableDrag = false;
    // The new top card and its index.
    std::function<void(engine::Node& card, int index)> onTopChanged;

    bool draging = false;
    float current = 0.0f;
    bool autoChangeDirRight = true;

    engine::Node* Spawn(const std::string& name);
    void Remove(const std::string& name);
    void BringUp(const std::string& name);
    engine::Node* SetCardName(int index, const std::string& name);
    engine::Node* GetCardByName(const std::string& name) const;
    engine::Node* GetTop() const { return top.Get(); }
    int IndexOf(const engine::Node& card) const;
    const std::vector<Card>& Cards() const { return cards; }
    int SpareCount() const { return static_cast<int>(cache.size()); }

    // Moves the top card alone to a world position and scale (the others hide); MoveBack
    // returns it and shows the stack again.
    void Move(engine::Vec2 worldPosition, float scale, float duration);
    void MoveBack(float duration);
    void Clear();
    void ClearToCache();
    void ResetAutoChangeTime() { lastAutoChangeTime = m_Now; }
    void Refresh(bool isAuto, bool isInvoke);
    void AutoRefresh() { Refresh(true, true); }
    void HandRefresh() { Refresh(false, true); }
    void SetAlpha();

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;

protected:
    void Start() override;
    void Update(const engine::FrameTime& time) override;

private:
    // Tweens `current` to `target`, refreshing on every step; the top-change event fires
    // during the tween only when `invokeWhileMoving`, and always at the end.
    void SettleTo(float target, bool invokeWhileMoving, std::function<void()> done);
    int CardIndexUnder(engine::Node* hit) const;
    engine::Node* Build(const engine::Template& templ, engine::Node& parent);

    std::shared_ptr<const engine::Template> m_Template;
    std::shared_ptr<const engine::Template> m_PageTemplate;
    engine::NodeRef m_PageParent;
    std::vector<Card> cards;
    std::vector<Card> cache;
    engine::NodeRef top;
    engine::Vec2 mStartVector2;
    double lastAutoChangeTime = 0.0;
    double m_Now = 0.0;
    engine::Tween m_Settle;
    engine::Tween m_MoveTween;
    engine::Tween m_ScaleTween;
};

}  // namespace game
