#pragma once
// A recycled list or grid on a scroll view: it shows ChildCount logical entries but keeps
// only as many item objects as can be visible at once plus one line, places them on a fixed
// grid inside the scroll view's content and refills them for new indexes as the view
// scrolls. The owner supplies the item template and the callbacks that fill an item.
//
// Sits on the same node as the scroll view. The content and every item are anchored and
// pivoted at their top-left corner; lower rows have negative y. An item's node name is the
// decimal logical index it shows, so the content must hold only the list's items.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/PointerHandlers.h"

namespace engine {
class Node;
class ScrollRect;
class Template;
}  // namespace engine

namespace game {

class UICell;

enum class Arrangement : std::int32_t { Horizontal = 0, Vertical = 1 };
enum class HorizontalAlign : std::int32_t { Left = 0, Middle = 1, Right = 2 };
enum class VerticalAlign : std::int32_t { Top = 0, Middle = 1, Bottom = 2 };
enum class SMoveType : std::int32_t { None = 0, Up = 1, Down = 2 };

class ScrollList : public engine::Component,
                   public engine::BeginDragHandler,
                   public engine::DragHandler,
                   public engine::EndDragHandler {
public:
    ScrollList();
    ~ScrollList() override;

    std::function<void()> onInitScrollList;
    std::function<void()> onFirstInitScrollList;
    std::function<void(int index, engine::Node& item)> onItemRender;
    std::function<void(int index, engine::Node& item, UICell& cell)> onCellForRowAtIndexPath;

    // Authored settings; changing them takes effect at the next rebuild.
    int AddContentY = 0;
    bool mIsAutoLayout = true;
    Arrangement arrangement = Arrangement::Vertical;
    float rowSpace = 0.0f;
    float columuSpace = 0.0f;
    HorizontalAlign horizontalAlign = HorizontalAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    float marginTop = 0.0f;
    float marginBottom = 0.0f;
    float marginLeft = 0.0f;
    float marginRight = 0.0f;
    bool mForceRender = false;
    bool mHorizontalCenter = false;
    bool mIsSort = false;

    int ChildCount() const { return m_ChildCount; }
    // Changes the number of entries; the visible window is always refilled.
    void SetChildCount(int value, bool forceRender = false);

    // The item template; SetItem takes a new one and rebuilds, SetItemTemplate only stores it.
    const std::shared_ptr<const engine::Template>& Item() const { return m_Item; }
    const std::shared_ptr<const engine::Template>& Child() const { return m_Item; }
    void SetItem(std::shared_ptr<const engine::Template> item);
    void SetItemTemplate(std::shared_ptr<const engine::Template> item) { m_Item = std::move(item); }

    // Lays out the pool again from scratch and returns to the top.
    void ReBuild();
    void SetViewPort(engine::Vec2 size);
    engine::Vec2 ViewPort() const { return m_ViewPort; }
    void SetMaxPerLine(int count);
    int MaxPerLine() const { return m_MaxPerLine; }
    // Stores the per-line count only (the authored value, taken at the start-up rebuild).
    void StoreMaxPerLine(int count) { m_MaxPerLine = count; }
    // Re-measures the viewport; a size other than (0,0) becomes the items' base size.
    void ReSize(engine::Vec2 size);
    // Refills every visible item (after the data behind them changed).
    void RefreshViewItem();
    void BackTop();
    void BackBottom();
    // The content position, set or read directly (the window follows on the next move).
    void SetCutContentPosition(engine::Vec2 position);
    engine::Vec2 GetCutContentPosition() const;
    // Puts the line of `index` at the start of the view.
    void JumpToViewItem(int index, bool ani);
    // Puts the line of `index` at relative position `align` (0 start .. 1 end) of the view.
    void JumpToViewItem(int index, float align);
    void AddChild(int index);
    void RemoveChild(int index);

    void SetArrangement(int value) { arrangement = static_cast<Arrangement>(value); }
    void SetHorizontal(int value) { horizontalAlign = static_cast<HorizontalAlign>(value); }
    void SetVerticle(int value) { verticalAlign = static_cast<VerticalAlign>(value); }
    // Caches a cell under an item's identity (ignored when that identity is cached).
    void AddCell(std::uintptr_t hash, UICell* cell);

    engine::Vec2 ContentSize() const;
    engine::Vec2 ItemSize() const { return m_ItemSize; }
    engine::ScrollRect* ScrollRect() const { return m_ScrollRect; }
    engine::Node* Content() const;
    bool IsDragging() const { return m_IsDragging; }
    SMoveType MoveType() const { return m_MoveType; }
    void SetMoveType(SMoveType type) { m_MoveType = type; }
    float RowSpace() const { return rowSpace; }
    float ColumuSpace() const { return columuSpace; }
    // The pool, in creation order.
    const std::vector<engine::Node*>& Items() const { return m_Items; }
    const std::unordered_map<std::uintptr_t, UICell*>& ListCells() const { return m_ListCells; }
    bool IsFirstInit() const { return m_IsFirstInit; }
    bool ForceRender() const { return mForceRender; }
    bool HorizontalCenter() const { return mHorizontalCenter; }
    bool IsSort() const { return mIsSort; }
    bool IsAutoLayout() const { return mIsAutoLayout; }
    // T: the number of lines kept alive (visible lines plus one).
    int TotalCount() const { return m_TotalCount; }
    // The first line of the window at the last update.
    int ScrollLineIndex() const { return m_ScrollLineIndex; }
    // The top-left position of index `i` inside the content.
    engine::Vec2 ItemPosition(int index) const;

    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    int PerLine() const { return m_MaxPerLine > 0 ? m_MaxPerLine : 1; }
    int LineCount() const;
    float LineStep() const;
    void FitItemToViewPort();
    void CreateItem(int n);
    int GetCurLineIndex() const;
    void OnValueChanged();
    void UpdateRectItem(int line, bool forceRender);
    void ApplySiblingRule(engine::Node& item, int index, int start, int line, int previousLine);
    // Runs the owner's callbacks for an item; false when they rebuilt the list.
    bool RenderItem(int index, engine::Node& item);
    void OnCellForRowAtIndex(int index, engine::Node& item);
    void ListenToScrollView();
    // Drops pool entries whose node was destroyed behind the list's back.
    void PruneDeadItems();

    // Scratch of one window update, kept to spare the allocations.
    struct Scratch {
        std::vector<int> contains;  // window slot -> pool position, -1 when not shown
        std::vector<char> hidden;   // window slot -> shown again after being hidden
        std::vector<int> free;      // pool positions outside the window
    };

    std::shared_ptr<const engine::Template> m_Item;
    engine::ScrollRect* m_ScrollRect = nullptr;
    engine::NodeRef m_Content;
    engine::Vec2 m_ViewPort;
    engine::Vec2 m_ItemSize;
    // The items' size before fitting to the view: the template's, or the one given to ReSize.
    std::optional<engine::Vec2> m_BaseItemSize;
    std::vector<engine::Node*> m_Items;
    std::vector<engine::NodeRef> m_ItemRefs;
    std::unordered_map<std::uintptr_t, UICell*> m_ListCells;
    Scratch m_Scratch;
    int m_UpdateDepth = 0;
    // Bumped by every window update and rebuild, so an update interrupted by a callback
    // that rebuilt the list stops instead of working on a stale window.
    unsigned m_Generation = 0;
    bool m_IsFirstInit = true;
    bool m_Started = false;
    int m_ChildCount = 0;
    int m_ScrollLineIndex = 0;
    int m_TotalCount = 0;
    engine::Vec2 m_StartPos;
    int m_StartIndex = 0;
    int m_EndIndex = 0;
    int m_MaxPerLine = 1;
    bool m_IsDragging = false;
    SMoveType m_MoveType = SMoveType::None;
    engine::Vec2 m_BeginPos;
    engine::ListenerId m_Listener = 0;
    // The scroll view's listener holds this weakly, so it never calls a destroyed list.
    std::shared_ptr<ScrollList*> m_Alive;
    bool m_WarnedBadName = false;
};

}  // namespace game
