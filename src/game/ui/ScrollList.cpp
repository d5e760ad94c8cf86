/*
 * Keeps a window of consecutive entries filled from a small pool of nodes. ReBuild measures how
 * many lines the view needs, finds where the grid begins and hands over to SetChildCount, which
 * grows the pool, sizes the content and limits its position. The scroll listener and calls such as
 * BackTop or RefreshViewItem lead to UpdateRectItem, which reads each pooled node's index from its
 * name, keeps those inside the window and reassigns the others. The owner's callbacks run in the
 * middle of that pass and may call back into the list; m_Generation then tells the interrupted
 * pass to stop.
 */
#include "game/ui/ScrollList.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/Template.h"
#include "engine/TemplateLoader.h"
#include "game/app/QKDebug.h"
#include "game/ui/UICell.h"

namespace game {
namespace {

constexpr engine::Vec2 kTopLeft{0.0f, 1.0f};

// The logical index an item's name carries, or -1 when the name is not a decimal index.
int IndexOfName(const std::string& name) {
    int value = -1;
    const char* end = name.data() + name.size();
    const auto [ptr, ec] = std::from_chars(name.data(), end, value);
    // The whole name must be consumed: "12" gives 12, while "12a", "-3" and an empty name give -1.
    if (ec != std::errc() || ptr != end || value < 0) return -1;
    return value;
}

// Rounds up so that a partly filled last line counts: 7 entries at 3 per line give (7 + 2) / 3 = 3
// lines.
int CeilDiv(int count, int perLine) {
    return perLine <= 0 ? 0 : (count + perLine - 1) / perLine;
}

}  // namespace

ScrollList::ScrollList() : m_Alive(std::make_shared<ScrollList*>(this)) {}

ScrollList::~ScrollList() = default;

void ScrollList::Awake() {
    m_IsFirstInit = true;
    m_ScrollRect = GetNode().GetComponent<engine::ScrollRect>();
    if (!m_ScrollRect || !m_ScrollRect->Content()) return;
    m_Content = m_ScrollRect->Content()->Ref();
    engine::RectTransform& rt = m_Content->Transform();
    // ItemPosition and GetCurLineIndex measure from the content's top-left corner, so both anchors
    // and pivot must sit there; with them, scrolling down raises y and scrolling right lowers x.
    rt.SetAnchors(kTopLeft, kTopLeft);
    rt.SetPivot(kTopLeft);
}

void ScrollList::Start() {
    m_Started = true;
    if (m_MaxPerLine <= 0) m_MaxPerLine = 1;
    if (!m_ScrollRect || !Content()) {
        QKDebug::Log("ScrollRect " + GetNode().Name() + " Has No Content, Please Check And Retry.");
        return;
    }
    const engine::Vec2 view = m_ScrollRect->Viewport()->Transform().GetRect().Size();
    // A viewport with zero width counts as not laid out yet, and the scroll view's own rectangle
    // stands in for it.
    m_ViewPort = view.x != 0.0f ? view : m_ScrollRect->GetNode().Transform().GetRect().Size();
    if (m_Item) {
        SetItem(m_Item);
    } else {
        // Without a template this returns at once; since m_Started is already set, a SetItem made
        // in onInitScrollList builds the list immediately.
        ReBuild();
    }
    if (onInitScrollList) onInitScrollList();
}

void ScrollList::OnDestroy() {
    // The scroll view may already be gone; its listener checks this token instead.
    m_Alive.reset();
    m_ScrollRect = nullptr;
}

engine::Node* ScrollList::Content() const {
    return m_Content.Get();
}

void ScrollList::SetItem(std::shared_ptr<const engine::Template> item) {
    if (!item) return;
    // A different template drops the size given to ReSize, while setting the same one again keeps
    // it.
    if (item != m_Item) m_BaseItemSize.reset();
    m_Item = std::move(item);
    // Fitting starts from the unfitted size each time, so repeated calls don't shrink an already
    // shrunken item.
    m_ItemSize = m_BaseItemSize.value_or(m_Item->Root().rect.sizeDelta);
    FitItemToViewPort();
    ReBuild();
}

// Fits items across the scrolling direction, where `e` is the room for one item. Take a vertical
// list 620 wide with 3 per line, gap 10 and no margins: e = (620 - 20) / 3 = 200. A 250 x 100 item
// is scaled to 200 x 80. An item 180 wide keeps its size and the gap grows to (620 - 540) / 2 =
// 40. That gap is written back to the public spacing setting, so the next fit starts from it.
void ScrollList::FitItemToViewPort() {
    const int p = PerLine();
    float& w = m_ItemSize.x;
    float& h = m_ItemSize.y;
    if (arrangement == Arrangement::Horizontal) {
        const float e = (m_ViewPort.y - rowSpace * (p - 1) - marginTop - marginBottom) / p;
        // An unmeasured view (no layout yet) gives nothing to fit to.
        if (e <= 0.0f || h <= 0.0f) return;
        // With a single item per line there is no gap to adjust: the cross size is cut to the
        // room, the other side stays, and mIsAutoLayout is not consulted.
        if (p < 2) {
            if (h > e) h = e;
            return;
        }
        if (!mIsAutoLayout) return;
        if (h > e) {
            w = w * e / h;
            h = e;
        } else if (h < e) {
            rowSpace = (m_ViewPort.y - h * p - marginTop - marginBottom) / (p - 1);
        }
        return;
    }
    const float e = (m_ViewPort.x - columuSpace * (p - 1) - marginLeft - marginRight) / p;
    if (e <= 0.0f || w <= 0.0f) return;
    if (p < 2) {
        if (w > e) w = e;
        return;
    }
    if (!mIsAutoLayout) return;
    if (w > e) {
        h = h * e / w;
        w = e;
    } else if (w < e) {
        columuSpace = (m_ViewPort.x - w * p - marginLeft - marginRight) / (p - 1);
    }
}

void ScrollList::ReBuild() {
    engine::Node* content = Content();
    // Before start-up the view is not measured; the start rebuilds with the stored count.
    if (!m_Started || !m_ScrollRect || !content || !m_Item) return;
    // Stops a window update further up the call stack when an owner's callback caused this
    // rebuild; its pool positions are about to become invalid.
    ++m_Generation;
    m_Items.clear();
    m_ItemRefs.clear();
    m_ListCells.clear();
    // The nodes stay under the content, merely hidden, and CreateItem takes them back by child
    // position instead of building new ones.
    for (const auto& child : content->Children()) child->SetActive(false);

    const int p = PerLine();
    const float itemW = m_ItemSize.x;
    const float itemH = m_ItemSize.y;
    const float blockW = itemW * p + columuSpace * (p - 1);
    const float blockH = itemH * p + rowSpace * (p - 1);
    int total = 0;
    if (arrangement == Arrangement::Vertical && itemH + rowSpace > 0.0f) {
        m_StartPos = {marginLeft, -marginTop};
        const int lines = static_cast<int>(std::floor((m_ViewPort.y + itemH) / (itemH + rowSpace)));
        if (horizontalAlign == HorizontalAlign::Middle) {
            m_StartPos.x = m_ViewPort.x * 0.5f - blockW * 0.5f;
        } else if (horizontalAlign == HorizontalAlign::Right) {
            m_StartPos.x = m_ViewPort.x - marginRight - blockW;
        }
        total = lines + 1;
    } else if (arrangement == Arrangement::Horizontal && itemW + columuSpace > 0.0f) {
        m_StartPos = {marginLeft, -marginTop};
        const int lines =
            static_cast<int>(std::floor((m_ViewPort.x + itemW) / (itemW + columuSpace)));
        if (verticalAlign == VerticalAlign::Middle) {
            m_StartPos.y = -(m_ViewPort.y * 0.5f - blockH * 0.5f);
            // Centres a row too short to fill the view: 3 items of 100 with gap 10 take 320, so in
            // a view of 800 they start at 240. The start is computed here and not in
            // SetChildCount, so a later count change keeps the old start until the next rebuild.
            if (mHorizontalCenter && m_ChildCount < lines) {
                const float rowW = itemW * m_ChildCount + columuSpace * (m_ChildCount - 1);
                m_StartPos.x = m_ViewPort.x * 0.5f - rowW * 0.5f;
            }
        } else if (verticalAlign == VerticalAlign::Bottom) {
            m_StartPos.y = -(m_ViewPort.y - marginBottom - blockH);
        }
        total = lines + 1;
    } else {
        QKDebug::LogWarning("ScrollList " + GetNode().Name() +
                            ": no line fits (item size and spacing give no room); nothing shown");
    }
    // Zero marks a list that can't show anything: SetChildCount then just stores the count, and
    // UpdateRectItem returns before touching the pool.
    m_TotalCount = std::max(total, 0);
    SetChildCount(m_ChildCount, false);
    // Comes after SetChildCount, so a position set in onFirstInitScrollList is overridden here.
    // Both calls refill the window, so an entry's callbacks can run twice in one rebuild.
    BackTop();
    ListenToScrollView();
}

void ScrollList::ListenToScrollView() {
    if (!m_ScrollRect) return;
    // Each rebuild registers again; removing the former listener first keeps one scroll event from
    // updating the window several times.
    if (m_Listener != 0) m_ScrollRect->onValueChanged.Remove(m_Listener);
    std::weak_ptr<ScrollList*> alive = m_Alive;
    m_Listener = m_ScrollRect->onValueChanged.Add([alive](engine::Vec2) {
        if (const auto self = alive.lock()) (*self)->OnValueChanged();
    });
}

engine::Vec2 ScrollList::ItemPosition(int index) const {
    const int p = PerLine();
    const int line = index / p;
    const int column = index % p;
    const float stepX = m_ItemSize.x + columuSpace;
    const float stepY = m_ItemSize.y + rowSpace;
    if (arrangement == Arrangement::Horizontal) {
        return {m_StartPos.x + stepX * line, m_StartPos.y - stepY * column};
    }
    return {m_StartPos.x + stepX * column, m_StartPos.y - stepY * line};
}

int ScrollList::LineCount() const {
    return CeilDiv(m_ChildCount, PerLine());
}

float ScrollList::LineStep() const {
    return arrangement == Arrangement::Horizontal ? m_ItemSize.x + columuSpace
                                                  : m_ItemSize.y + rowSpace;
}

void ScrollList::SetChildCount(int value, bool forceRender) {
    (void)forceRender;  // the window is always refilled in full
    m_ChildCount = std::max(value, 0);
    // Before the first successful rebuild the count is just remembered; ReBuild passes it in
    // again.
    if (m_TotalCount <= 0) return;
    PruneDeadItems();
    // The pool grows to this size but isn't cut down to it: surplus items stay pooled, and
    // UpdateRectItem hides them.
    const std::size_t poolSize =
        static_cast<std::size_t>(std::min(m_ChildCount, m_TotalCount * PerLine()));
    while (m_Items.size() < poolSize) {
        const std::size_t before = m_Items.size();
        CreateItem(static_cast<int>(before));
        if (m_Items.size() == before) break;  // the template failed to build; logged
    }
    engine::Node* content = Content();
    if (!content) return;
    const int lines = LineCount();
    // No gap is counted before the first line, nor for an empty list.
    const int gaps = std::max(lines - 1, 0);
    engine::RectTransform& rt = content->Transform();
    engine::Vec2 pos = rt.AnchoredPosition();
    if (arrangement == Arrangement::Horizontal) {
        const float width = marginLeft + marginRight + m_ItemSize.x * lines + columuSpace * gaps;
        rt.SetSizeDelta({width, m_ViewPort.y + AddContentY});
        // Only the far end is limited, for when entries vanish while the list is scrolled there.
        // The vertical case mirrors it: with content 1090 high in a view of 500, y = 700 is pulled
        // back to 590. A pull past the start is left alone.
        if (width > m_ViewPort.x && pos.x < m_ViewPort.x - width) pos.x = m_ViewPort.x - width;
    } else {
        const float height =
            marginTop + marginBottom + m_ItemSize.y * lines + rowSpace * gaps + AddContentY;
        rt.SetSizeDelta({m_ViewPort.x, height});
        if (height > m_ViewPort.y && pos.y > height - m_ViewPort.y) pos.y = height - m_ViewPort.y;
    }
    if (pos != rt.AnchoredPosition()) rt.SetAnchoredPosition(pos);
    // Must be a forced refill: a new item already carries the name of its index, so an unforced
    // pass could take it for filled and skip it.
    UpdateRectItem(GetCurLineIndex(), true);
    if (m_IsFirstInit) {
        // Cleared before the callback, so that a callback which changes the count or rebuilds
        // doesn't trigger itself again.
        m_IsFirstInit = false;
        if (onFirstInitScrollList) onFirstInitScrollList();
    }
}

void ScrollList::CreateItem(int n) {
    engine::Node* content = Content();
    if (!content) return;
    // `n` is the current pool size, so this picks up the next child left by an earlier rebuild and
    // builds from the template when there is none.
    engine::Node* item = content->Child(static_cast<std::size_t>(n));
    if (!item) {
        const auto built = engine::TemplateLoader::Instantiate(*m_Item, *content);
        if (!built) {
            QKDebug::LogError("ScrollList " + GetNode().Name() +
                              ": the item does not build: " + built.error);
            return;
        }
        item = built.node;
    }
    engine::RectTransform& rt = item->Transform();
    rt.SetLocalScale(1.0f);
    rt.SetAnchors(kTopLeft, kTopLeft);
    rt.SetPivot(kTopLeft);
    rt.SetSizeDelta(m_ItemSize);
    rt.SetAnchoredPosition(ItemPosition(n));
    // In a scrolled list this name may match an item already on show; UpdateRectItem treats the
    // second holder of an index as free and reassigns it.
    item->SetName(std::to_string(n));
    m_Items.push_back(item);
    m_ItemRefs.push_back(item->Ref());
}

void ScrollList::PruneDeadItems() {
    bool pruned = false;
    // Runs backwards so an erase doesn't shift positions still to be visited. m_Items and
    // m_ItemRefs share positions and must be erased together; the raw pointers may be used only
    // after this check.
    for (std::size_t k = m_Items.size(); k-- > 0;) {
        if (m_ItemRefs[k]) continue;
        m_Items.erase(m_Items.begin() + static_cast<std::ptrdiff_t>(k));
        m_ItemRefs.erase(m_ItemRefs.begin() + static_cast<std::ptrdiff_t>(k));
        pruned = true;
    }
    // A cached cell may have died with its item.
    if (pruned) m_ListCells.clear();
}

int ScrollList::GetCurLineIndex() const {
    const engine::Node* content = Content();
    const float step = LineStep();
    if (!content || step <= 0.0f) return 0;
    const engine::Vec2 pos = content->Transform().AnchoredPosition();
    float d = 0.0f;
    if (arrangement == Arrangement::Vertical) {
        // Adding the gap makes a line count as gone once its last unit has left, without waiting
        // for the gap below it. With item 100, gap 10 and no margin, y = 99 gives floor(109 / 110)
        // = 0 and y = 100 gives 1.
        d = pos.y - marginTop + rowSpace;
    } else if (arrangement == Arrangement::Horizontal) {
        d = -pos.x - marginLeft + columuSpace;
    } else {
        return 0;
    }
    // An elastic pull past the start shows the first line.
    if (d < 0.0f) return 0;
    return static_cast<int>(std::floor(d / step));
}

void ScrollList::OnValueChanged() {
    if (m_TotalCount <= 0) return;
    const int line = GetCurLineIndex();
    // Moves within the same line need no work, because the content carries its items along.
    if (line != m_ScrollLineIndex) UpdateRectItem(line, false);
}

void ScrollList::RefreshViewItem() {
    UpdateRectItem(GetCurLineIndex(), true);
}

void ScrollList::UpdateRectItem(int line, bool forceRender) {
    if (line < 0 || m_TotalCount <= 0) return;
    PruneDeadItems();
    // Every pass takes a new number, so a nested scroll, count change or refresh ends the outer
    // pass just as a rebuild does.
    const unsigned generation = ++m_Generation;
    // A callback that scrolls the list again gets scratch of its own.
    Scratch nested;
    Scratch& s = m_UpdateDepth == 0 ? m_Scratch : nested;
    ++m_UpdateDepth;
    const int p = PerLine();
    const int start = line * p;
    const int end = std::min((line + m_TotalCount) * p, m_ChildCount);
    const int slots = std::max(end - start, 0);
    s.contains.assign(static_cast<std::size_t>(slots), -1);
    s.hidden.assign(static_cast<std::size_t>(slots), 0);
    s.free.clear();
    for (std::size_t k = 0; k < m_Items.size(); ++k) {
        engine::Node& item = *m_Items[k];
        const int index = IndexOfName(item.Name());
        if (index < 0 && !m_WarnedBadName) {
            m_WarnedBadName = true;
            QKDebug::LogError("ScrollList " + GetNode().Name() + ": item '" + item.Name() +
                              "' is not named by its index; the content must hold only items");
        }
        const bool inside = index >= start && index < end;
        // The first item found for an index keeps it. Duplicates join the items outside the
        // window, hidden until a slot needs them.
        if (!inside || s.contains[static_cast<std::size_t>(index - start)] >= 0) {
            s.free.push_back(static_cast<int>(k));
            item.SetActive(false);
            continue;
        }
        const auto slot = static_cast<std::size_t>(index - start);
        if (!item.ActiveSelf()) s.hidden[slot] = 1;
        item.SetActive(true);
        s.contains[slot] = static_cast<int>(k);
    }
    const int previousLine = m_ScrollLineIndex;
    // Stored before any callback runs, so a scroll event raised by a callback is compared with the
    // new line.
    m_ScrollLineIndex = line;
    m_StartIndex = start;
    m_EndIndex = end;
    std::size_t nextFree = 0;
    for (int i = start; i < end && generation == m_Generation; ++i) {
        const auto slot = static_cast<std::size_t>(i - start);
        if (s.contains[slot] < 0) {
            // The pool can be smaller than the window when an item failed to build or was
            // destroyed; the remaining slots stay empty.
            if (nextFree >= s.free.size()) break;
            engine::Node& item = *m_Items[static_cast<std::size_t>(s.free[nextFree++])];
            item.SetActive(true);
            item.Transform().SetAnchoredPosition(ItemPosition(i));
            ApplySiblingRule(item, i, start, line, previousLine);
            // Must precede RenderItem: a pass started from the callback finds out from the names
            // which entry each item shows.
            item.SetName(std::to_string(i));
            if (!RenderItem(i, item)) break;
        } else if (forceRender || (mForceRender && s.hidden[slot])) {
            engine::Node& item = *m_Items[static_cast<std::size_t>(s.contains[slot])];
            ApplySiblingRule(item, i, start, line, previousLine);
            if (!RenderItem(i, item)) break;
        }
    }
    // The loop above leaves by break, not return, so that this is reached; a depth left raised
    // would send later passes to temporary scratch.
    --m_UpdateDepth;
    s.contains.clear();
    s.hidden.clear();
    s.free.clear();
}

void ScrollList::ApplySiblingRule(engine::Node& item, int index, int start, int line,
                                  int previousLine) {
    if (!mIsSort) return;
    // Scrolling back puts an item at its slot among the siblings. Otherwise items go last in
    // ascending order, so a full refill ends up sorted by index.
    if (line < previousLine) {
        item.SetSiblingIndex(index - start);
    } else {
        item.SetAsLastSibling();
    }
}

bool ScrollList::RenderItem(int index, engine::Node& item) {
    const unsigned generation = m_Generation;
    // Taken before the callback, since the callback may destroy the node; afterwards `item` may be
    // touched only if this still resolves.
    const engine::NodeRef ref = item.Ref();
    if (onItemRender) onItemRender(index, item);
    // False also follows a mere window update from the callback. The item may then stand for
    // another index, so the second callback is skipped.
    if (generation != m_Generation || !ref) return false;
    OnCellForRowAtIndex(index, item);
    return generation == m_Generation;
}

void ScrollList::OnCellForRowAtIndex(int index, engine::Node& item) {
    if (!onCellForRowAtIndexPath) return;
    const auto hash = reinterpret_cast<std::uintptr_t>(&item);
    // The key is the node's address, which a later node could reuse; that is why rebuilds and
    // pruning empty the cache.
    auto it = m_ListCells.find(hash);
    if (it == m_ListCells.end()) {
        UICell* cell = item.GetComponent<UICell>();
        // An item template without a cell still hands the owner one to keep its index in.
        if (!cell) cell = item.AddComponent<UICell>();
        it = m_ListCells.emplace(hash, cell).first;
    }
    onCellForRowAtIndexPath(index, item, *it->second);
}

void ScrollList::AddCell(std::uintptr_t hash, UICell* cell) {
    if (!cell) return;
    m_ListCells.emplace(hash, cell);
}

void ScrollList::BackTop() {
    if (engine::Node* content = Content()) content->Transform().SetAnchoredPosition({0.0f, 0.0f});
    // Refills directly, without relying on a scroll event.
    UpdateRectItem(0, true);
}

void ScrollList::BackBottom() {
    engine::Node* content = Content();
    if (content) {
        const engine::Vec2 size = content->Transform().SizeDelta();
        // Content shorter than the view rests at its start.
        if (arrangement == Arrangement::Horizontal) {
            content->Transform().SetAnchoredPosition({std::min(m_ViewPort.x - size.x, 0.0f), 0.0f});
        } else {
            content->Transform().SetAnchoredPosition({0.0f, std::max(size.y - m_ViewPort.y, 0.0f)});
        }
    }
    UpdateRectItem(LineCount() + 1 - m_TotalCount, true);
}

void ScrollList::SetCutContentPosition(engine::Vec2 position) {
    if (engine::Node* content = Content()) content->Transform().SetAnchoredPosition(position);
}

engine::Vec2 ScrollList::GetCutContentPosition() const {
    const engine::Node* content = Content();
    return content ? content->Transform().AnchoredPosition() : engine::Vec2{};
}

engine::Vec2 ScrollList::ContentSize() const {
    const engine::Node* content = Content();
    return content ? content->Transform().Size() : engine::Vec2{};
}

void ScrollList::JumpToViewItem(int index, bool ani) {
    (void)ani;  // the jump is immediate
    const int lines = LineCount();
    // An empty list has no line to go to: it shows its top.
    if (lines == 0 || !m_ScrollRect) {
        BackTop();
        return;
    }
    // Integer division comes first, so entries of one line share a target. Index 0 gives 0
    // horizontally and 1 vertically, as the vertical value falls towards the end.
    const float line = static_cast<float>(std::max(index, 0) / PerLine());
    if (arrangement == Arrangement::Horizontal) {
        m_ScrollRect->SetHorizontalNormalizedPosition(line / static_cast<float>(lines));
    } else {
        m_ScrollRect->SetVerticalNormalizedPosition(1.0f - line / static_cast<float>(lines));
    }
}

void ScrollList::JumpToViewItem(int index, float align) {
    engine::Node* content = Content();
    if (!content) return;
    const int line = std::max(index, 0) / PerLine();
    const float a = std::clamp(align, 0.0f, 1.0f);
    const float step = LineStep();
    const bool horizontal = arrangement == Arrangement::Horizontal;
    const float viewLength = horizontal ? m_ViewPort.x : m_ViewPort.y;
    const float offset = step * line + a * (step * (line + 1) - viewLength - step * line);
    const engine::Vec2 size = content->Transform().SizeDelta();
    if (horizontal) {
        float x = -marginLeft - offset;
        x = x < m_ViewPort.x - size.x ? m_ViewPort.x - size.x : std::min(x, 0.0f);
        // Content narrower than the view rests at its start.
        content->Transform().SetAnchoredPosition({std::min(x, 0.0f), 0.0f});
    } else {
        float y = offset + marginTop;
        y = y < 0.0f ? 0.0f : std::min(y, size.y - m_ViewPort.y);
        content->Transform().SetAnchoredPosition({0.0f, std::max(y, 0.0f)});
    }
    UpdateRectItem(GetCurLineIndex(), true);
}

void ScrollList::AddChild(int index) {
    if (index < 0) return;
    m_StartIndex = PerLine() * m_ScrollLineIndex;
    m_EndIndex = PerLine() * (m_ScrollLineIndex + m_TotalCount);
    // The refill runs inside this call, so the owner's data must already hold the new entry.
    // `index` is checked for its sign but doesn't limit the refill to one item.
    SetChildCount(m_ChildCount + 1);
}

void ScrollList::RemoveChild(int index) {
    if (index < 0 || index >= m_ChildCount) return;
    m_StartIndex = PerLine() * m_ScrollLineIndex;
    m_EndIndex = PerLine() * (m_ScrollLineIndex + m_TotalCount);
    // The owner's data must already lack the entry, as the callbacks run before this returns.
    SetChildCount(m_ChildCount - 1);
}

void ScrollList::SetViewPort(engine::Vec2 size) {
    const engine::Vec2 d = size - m_ViewPort;
    // Differences below about 0.00001 are ignored, because a rebuild would throw the user back to
    // the top.
    if (d.x * d.x + d.y * d.y < 1e-10f) return;
    m_ViewPort = size;
    ReBuild();
}

void ScrollList::SetMaxPerLine(int count) {
    m_MaxPerLine = std::max(count, 1);
    ReBuild();
}

void ScrollList::ReSize(engine::Vec2 size) {
    // A gap widened by an earlier fit would otherwise take room from the items in this one.
    columuSpace = 0.0f;
    if (m_ScrollRect) {
        const engine::Vec2 view = m_ScrollRect->Viewport()->Transform().GetRect().Size();
        if (view.x != 0.0f) m_ViewPort = view;
    }
    if (!m_Item) return;
    if (size.x != 0.0f || size.y != 0.0f) m_BaseItemSize = size;
    SetItem(m_Item);
}

void ScrollList::OnBeginDrag(engine::PointerEventData& e) {
    m_IsDragging = true;
    m_BeginPos = e.positionCanvas;
}

void ScrollList::OnDrag(engine::PointerEventData& e) {
    if (arrangement != Arrangement::Vertical) return;
    // Compared with where the drag began, not with the last event: from 300 to 340 and back to 320
    // is still Up, and it turns to Down below 300. The value outlives the drag.
    if (e.positionCanvas.y > m_BeginPos.y) m_MoveType = SMoveType::Up;
    if (e.positionCanvas.y < m_BeginPos.y) m_MoveType = SMoveType::Down;
}

void ScrollList::OnEndDrag(engine::PointerEventData&) {
    m_IsDragging = false;
}

}  // namespace game
