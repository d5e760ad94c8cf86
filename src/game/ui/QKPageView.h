#pragma once
// An endless horizontal carousel of full-width pages drawn by a small ring of page views:
// a view that leaves the screen on one side is moved to the other and refilled with the
// page it now shows. A released drag snaps the nearest page to the centre with an easing
// move. Page views are children centred on the view; their x is the anchored position.

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/NodeRef.h"
#include "engine/PointerHandlers.h"

namespace game {

class QKPageView : public engine::Component,
                   public engine::PointerDownHandler,
                   public engine::PointerUpHandler,
                   public engine::BeginDragHandler,
                   public engine::DragHandler,
                   public engine::EndDragHandler {
public:
    // Fills a page view with a logical page.
    std::function<void(int pageIndex, engine::Node& pageView)> onItemRender;
    // Runs once at start, before the page views are laid out: the owner sets
    // TotalPageNum and the page views here.
    std::function<void()> onInitViewPage;

    // The ring of page views.
    std::vector<engine::NodeRef> m_Items;
    // Number of logical pages.
    int TotalPageNum = 0;
    // Fraction of the width used as the wrap and centre threshold.
    float m_PivotX = 0.5f;
    // True: the view takes pointer input (the name says the opposite of what it does).
    bool m_DisableDrag = true;

    bool AutoMoving() const { return m_AutoMoving; }
    int PageIndex() const { return mCachePageIndex; }
    int CenterPageId() const { return m_CenterPageId; }
    int LeftPageId() const { return m_LeftPageId; }
    int LeftPageIndex() const { return m_LeftPageIndex; }
    float RectWidth() const { return mRectWidth; }
    // The last pointer moves (frame, horizontal delta), at most five.
    const std::deque<std::pair<std::uint64_t, float>>& LastMoves() const { return m_LastMove; }

    // One animated swipe to the next (up) or previous (down) page.
    void OnUpPage();
    void OnDownPage();
    // Snaps the nearest page to the centre (`speed` is kept for callers; the duration
    // follows the distance).
    void StartToCenter(float speed);
    // Sets the centre page index without moving anything.
    void OnPageChange(int targetPage) { mCachePageIndex = targetPage; }
    // Moves every page view by `dx`, recycling views across the ring's ends.
    void MoveItem(float dx);

    int LoopPageId(int id) const { return LoopIndex(id, static_cast<int>(m_Items.size())); }
    int LoopPageIndex(int index) const { return LoopIndex(index, TotalPageNum); }
    // `idx` modulo `total`, never negative (0 for an empty ring).
    static int LoopIndex(int idx, int total);
    // The signed shortest way from `center` to `target` around a ring of `total`.
    static int LoopDiff(int center, int target, int total);

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

protected:
    void Start() override;
    void Update(const engine::FrameTime& time) override;

private:
    bool TakesInput() const { return m_Registered && TotalPageNum >= 2; }
    engine::Node* View(int ringPosition) const;
    float X(const engine::Node& view) const;
    void SetX(engine::Node& view, float x) const;
    void Render(int pageIndex, engine::Node& view);
    void AutoMove(int targetOffset);
    void FinishSnap();
    void RecordMove(float dx);
    float LocalX(engine::Vec2 canvasPoint) const;

    bool m_Registered = false;
    bool m_AutoMoving = false;
    int mCachePageIndex = 0;
    int m_CenterPageId = 0;
    int m_LeftPageId = 0;
    int m_LeftPageIndex = 0;
    float mRectWidth = 0.0f;
    // Pointer x (view space) at drag start and at the last drag event.
    bool m_HasStart = false;
    float mStartPos = 0.0f;
    float m_LastPointerX = 0.0f;
    std::deque<std::pair<std::uint64_t, float>> m_LastMove;
    // The running snap.
    float m_SnapDistance = 0.0f;
    float m_SnapDuration = 0.0f;
    float m_SnapElapsed = 0.0f;
    float m_SnapDone = 0.0f;
    int m_SnapTarget = 0;
    std::uint64_t m_Frame = 0;
};

}  // namespace game
