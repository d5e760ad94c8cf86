#include "game/ui/QKPageView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "game/ui/GraphicRect.h"

namespace game {
namespace {

// The tuned finger path of one animated swipe, in view units (about two thirds of a page).
constexpr float kSwipeSteps[] = {13.0f, 49.8f, 93.1f, 67.1f, 93.1f,
                                 86.6f, 101.7f, 108.2f, 49.8f, 30.3f};
constexpr float kSwipeLastMove = 6.5f;
constexpr float kSnapSecondsPerPage = 0.3f;
constexpr std::size_t kMovesKept = 5;

}  // namespace

int QKPageView::LoopIndex(int idx, int total) {
    if (total <= 0) return 0;
    const int m = idx % total;
    return m < 0 ? m + total : m;
}

int QKPageView::LoopDiff(int center, int target, int total) {
    const int d = target - center;
    const int wrapped = d < 0 ? d + total : d - total;
    return std::abs(wrapped) < std::abs(d) ? wrapped : d;
}

void QKPageView::Start() {
    // A view without art still takes pointer input through an invisible hit area.
    bool hasTarget = false;
    for (const auto& c : GetNode().Components()) hasTarget = hasTarget || c->IsRaycastTarget();
    if (!hasTarget) GetNode().AddComponent<GraphicRect>();
    m_Registered = m_DisableDrag;
    mRectWidth = Transform().GetRect().w;
    if (onInitViewPage) onInitViewPage();
    m_LeftPageId = 0;
    m_LeftPageIndex = 0;
    m_CenterPageId = 0;
    mCachePageIndex = 0;
    for (std::size_t i = 0; i < m_Items.size(); ++i) {
        engine::Node* view = m_Items[i].Get();
        if (!view) continue;
        SetX(*view, mRectWidth * static_cast<float>(i));
        // Every view shows its page from the first frame on.
        Render(LoopPageIndex(static_cast<int>(i)), *view);
    }
}

engine::Node* QKPageView::View(int ringPosition) const {
    if (m_Items.empty()) return nullptr;
    return m_Items[static_cast<std::size_t>(LoopPageId(m_LeftPageId + ringPosition))].Get();
}

float QKPageView::X(const engine::Node& view) const {
    return view.Transform().AnchoredPosition().x;
}

void QKPageView::SetX(engine::Node& view, float x) const {
    const engine::Vec2 p = view.Transform().AnchoredPosition();
    view.Transform().SetAnchoredPosition({x, p.y});
}

void QKPageView::Render(int pageIndex, engine::Node& view) {
    if (onItemRender && TotalPageNum > 0) onItemRender(pageIndex, view);
}

void QKPageView::MoveItem(float dx) {
    const int n = static_cast<int>(m_Items.size());
    if (n == 0 || mRectWidth <= 0.0f || dx == 0.0f) return;
    // A long move goes in steps of at most half a page, so every view that crosses an end
    // is recycled once per crossing and no page is skipped.
    const float maxStep = mRectWidth * 0.5f;
    while (std::abs(dx) > maxStep) {
        const float step = dx > 0 ? maxStep : -maxStep;
        MoveItem(step);
        dx -= step;
    }
    const float w = mRectWidth;
    const float limit = w * m_PivotX;
    const bool right = dx > 0;
    int i = right ? n - 1 : 0;
    int wraps = 0;
    while (right ? i >= 0 : i < n) {
        engine::Node* view = View(i);
        if (!view) {
            i += right ? -1 : 1;
            continue;
        }
        const float x = X(*view) + dx;
        SetX(*view, x);
        if (right && x - w * 0.5f > limit && wraps < n) {
            // Off the right end: it becomes the leftmost view, one page before the first.
            engine::Node* leftmost = View(0);
            SetX(*view, (leftmost && leftmost != view ? X(*leftmost) : x) - w);
            m_LeftPageId = LoopPageId(m_LeftPageId - 1);
            m_LeftPageIndex = LoopPageIndex(m_LeftPageIndex - 1);
            Render(m_LeftPageIndex, *view);
            ++wraps;
            continue;  // position i now holds the next view to move
        }
        if (!right && x + w * 0.5f < -limit && wraps < n) {
            engine::Node* rightmost = View(n - 1);
            SetX(*view, (rightmost && rightmost != view ? X(*rightmost) : x) + w);
            m_LeftPageId = LoopPageId(m_LeftPageId + 1);
            m_LeftPageIndex = LoopPageIndex(m_LeftPageIndex + 1);
            Render(LoopPageIndex(m_LeftPageIndex + n - 1), *view);
            ++wraps;
            continue;
        }
        const int page = LoopPageIndex(m_LeftPageIndex + i);
        if (page != mCachePageIndex && std::abs(x) < limit) {
            mCachePageIndex = page;
            m_CenterPageId = LoopPageId(m_LeftPageId + i);
            Render(page, *view);
        }
        i += right ? -1 : 1;
    }
}

void QKPageView::RecordMove(float dx) {
    m_LastMove.emplace_back(m_Frame, dx);
    while (m_LastMove.size() > kMovesKept) m_LastMove.pop_front();
}

float QKPageView::LocalX(engine::Vec2 canvasPoint) const {
    return Transform().WorldToLocal(canvasPoint).x;
}

void QKPageView::StartToCenter(float speed) {
    (void)speed;
    AutoMove(0);
}

void QKPageView::AutoMove(int targetOffset) {
    if (m_AutoMoving || m_Items.empty()) return;
    engine::Node* center = m_Items[static_cast<std::size_t>(LoopPageId(m_CenterPageId))].Get();
    if (!center || mRectWidth <= 0.0f) return;
    m_AutoMoving = true;
    m_SnapDistance = -X(*center) - mRectWidth * static_cast<float>(targetOffset);
    m_SnapDuration = std::abs(m_SnapDistance) / mRectWidth * kSnapSecondsPerPage;
    m_SnapElapsed = 0.0f;
    m_SnapDone = 0.0f;
    m_SnapTarget = LoopPageIndex(mCachePageIndex + targetOffset);
}

void QKPageView::Update(const engine::FrameTime& time) {
    m_Frame = time.frameCount;
    if (!m_AutoMoving) return;
    m_SnapElapsed += time.deltaTime;
    const float remaining = std::max(m_SnapDuration - m_SnapElapsed, 0.0f);
    const float r = m_SnapDuration > 0.0f ? remaining / m_SnapDuration : 0.0f;
    const float position = m_SnapDistance * std::clamp(1.0f - r * r, 0.0f, 1.0f);
    MoveItem(position - m_SnapDone);
    m_SnapDone = position;
    if (m_SnapElapsed >= m_SnapDuration) FinishSnap();
}

void QKPageView::FinishSnap() {
    if (mCachePageIndex == m_SnapTarget) {
        if (engine::Node* center =
                m_Items[static_cast<std::size_t>(LoopPageId(m_CenterPageId))].Get()) {
            MoveItem(-X(*center));
        }
    }
    m_AutoMoving = false;
}

void QKPageView::OnUpPage() {
    if (TotalPageNum < 2) return;
    // A swipe replaces a snap still running, so it always starts from a resting ring.
    m_AutoMoving = false;
    for (float step : kSwipeSteps) {
        MoveItem(-step);
        RecordMove(-step);
    }
    RecordMove(-kSwipeLastMove);
    AutoMove(0);
}

void QKPageView::OnDownPage() {
    if (TotalPageNum < 2) return;
    m_AutoMoving = false;
    for (float step : kSwipeSteps) {
        MoveItem(step);
        RecordMove(step);
    }
    RecordMove(kSwipeLastMove);
    AutoMove(0);
}

void QKPageView::OnPointerDown(engine::PointerEventData& e) {
    (void)e;
    if (!TakesInput()) return;
    m_AutoMoving = false;
}

void QKPageView::OnPointerUp(engine::PointerEventData& e) {
    (void)e;
    if (!TakesInput()) return;
    AutoMove(0);
}

void QKPageView::OnBeginDrag(engine::PointerEventData& e) {
    if (!TakesInput()) return;
    m_AutoMoving = false;
    // Measured from the press, so the page follows the finger from where it went down.
    m_HasStart = true;
    mStartPos = LocalX(e.pressPositionCanvas);
    m_LastPointerX = mStartPos;
}

void QKPageView::OnDrag(engine::PointerEventData& e) {
    if (!TakesInput()) return;
    const float x = LocalX(e.positionCanvas);
    const float dx = x - m_LastPointerX;
    m_LastPointerX = x;
    RecordMove(dx);
    if (!m_HasStart) return;
    // The first page does not follow a finger right of where it started, the last page
    // not one left of it.
    if (x > mStartPos && mCachePageIndex == 0) return;
    if (x < mStartPos && mCachePageIndex == TotalPageNum - 1) return;
    MoveItem(dx);
}

void QKPageView::OnEndDrag(engine::PointerEventData& e) {
    (void)e;
    if (!TakesInput()) return;
    m_HasStart = false;
    AutoMove(0);
}

}  // namespace game
