/*
 * Once per frame, Process matches the input's touches to tracked pointers by finger id and sends
 * each through Press, Move or Release, then handles the wheel and the mouse hover. Each step
 * raycasts for the node under the point, climbs to the nearest ancestor with the wanted handler
 * and calls the handlers there. What a press decided, such as its press and drag nodes, stays in
 * the tracked event data until the release. Nodes are kept between calls as NodeRef and looked up
 * again, since handlers may destroy them.
 */
#include "engine/UIInput.h"

#include <algorithm>

#include "engine/CanvasGroup.h"
#include "engine/CanvasScaler.h"
#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/PointerHandlers.h"
#include "engine/SceneRenderer.h"
#include "engine/Selectable.h"

namespace engine {
namespace {

// Walks one layer in drawing order, keeping every hit (later = higher).
void HitTest(Node& node, const Node& layerRoot, Vec2 point, bool blocks,
             std::vector<UIInput::Hit>& out) {
    // Returning here drops the whole subtree, not just this node.
    if (node.IsDestroyed() || !node.ActiveSelf()) return;
    // A nested layer is walked separately with itself as layerRoot, so entering it here would
    // record its hits twice and in the wrong order. The first test keeps a layer root from
    // rejecting itself.
    if (&node != &layerRoot && SceneRenderer::StartsLayer(node)) return;
    for (const auto& c : node.Components()) {
        auto* g = dynamic_cast<const CanvasGroup*>(c.get());
        if (!g || g->IsDestroyed() || !g->Enabled()) continue;
        // Groups are read before the raycast loop because they also govern this node's own
        // components. Under a parent that does not block, a blocking group still yields false
        // unless it ignores parent groups.
        blocks = g->IgnoreParentGroups() ? g->BlocksRaycasts() : (blocks && g->BlocksRaycasts());
    }
    bool clips = false;
    Vec2 local;
    bool localKnown = false;
    for (const auto& c : node.Components()) {
        if (!c->Enabled() || c->IsDestroyed()) continue;
        // Noted before the raycast test, so a component that clips but is not a raycast target
        // still counts.
        clips = clips || c->ClipsChildren();
        if (!blocks || !c->IsRaycastTarget()) continue;
        // The conversion is done at most once per node, and only if some component needs it.
        if (!localKnown) {
            local = node.Transform().WorldToLocal(point);
            localKnown = true;
        }
        if (c->RaycastContains(local)) out.push_back({&node, c.get()});
    }
    // Clipping applies to the children only; hits on this node have already been recorded.
    if (clips && !node.Transform().ContainsWorldPoint(point)) return;
    for (const auto& child : node.Children()) HitTest(*child, layerRoot, point, blocks, out);
}

template <typename H>
bool HasHandler(const Node& node) {
    for (const auto& c : node.Components()) {
        if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    }
    return false;
}

// The nearest node from `from` upwards with an enabled component implementing H.
template <typename H>
Node* FindHandler(Node* from) {
    for (Node* n = from; n; n = n->Parent()) {
        if (!n->IsDestroyed() && HasHandler<H>(*n)) return n;
    }
    return nullptr;
}

// Calls every enabled H on `node`; a handler may destroy the node, so it is re-checked.
template <typename H, typename Fn>
void Execute(const NodeRef& target, Fn fn) {
    Node* node = target.Get();
    if (!node) return;
    const auto& comps = node->Components();
    // The size is read again on each pass and components are reached by index, since a handler may
    // change the list. The reference is looked up before the list is touched, because the list
    // belongs to the node.
    for (std::size_t i = 0; i < comps.size(); ++i) {
        if (!target.Get()) return;
        Component* c = comps[i].get();
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<H*>(c)) fn(*h);
    }
}

// Gives back the hit itself or null. FindHandler accepts null, so callers can chain the two
// without a check of their own.
Node* Handlers(Node* hit) {
    // A non-interactable group keeps events from everything it covers.
    if (!hit || !CanvasGroup::InteractableInHierarchy(*hit)) return nullptr;
    return hit;
}

// Whether a click at `hit` reaches a handler: a button that is not interactable does not
// count.
bool Clickable(Node* hit) {
    Node* node = FindHandler<PointerClickHandler>(Handlers(hit));
    if (!node) return false;
    // The first active Selectable on the handling node decides. A click handler without one counts
    // as clickable.
    for (const auto& c : node->Components()) {
        if (auto* s = dynamic_cast<Selectable*>(c.get()); s && c->IsActiveAndEnabled())
            return s->IsInteractable();
    }
    return true;
}

}  // namespace

void UIInput::RaycastAll(Node& root, Vec2 canvasPoint, std::vector<Hit>& out) {
    out.clear();
    std::vector<SceneRenderer::Layer> layers;
    SceneRenderer::CollectLayers(root, layers);
    for (const auto& layer : layers) {
        // Starts from the groups above the layer root, since HitTest applies the root's own groups
        // itself. A root without a parent starts as blocking.
        const bool blocks =
            !layer.node->Parent() || CanvasGroup::BlocksRaycastsInHierarchy(*layer.node->Parent());
        HitTest(*layer.node, *layer.node, canvasPoint, blocks, out);
    }
    // Hits were gathered back to front; reversing them lets Raycast take the first as the
    // top-most.
    std::reverse(out.begin(), out.end());
}

UIInput::Hit UIInput::Raycast(Node& root, Vec2 canvasPoint) {
    std::vector<Hit> hits;
    RaycastAll(root, canvasPoint, hits);
    return hits.empty() ? Hit{} : hits.front();
}

// The returned pointer goes into the vector, so it holds only until a pointer is added or erased.
UIInput::Tracked* UIInput::Find(int id) {
    for (Tracked& t : m_Pointers) {
        if (t.data.pointerId == id) return &t;
    }
    return nullptr;
}

const PointerEventData* UIInput::Pointer(int id) const {
    for (const Tracked& t : m_Pointers) {
        if (t.data.pointerId == id) return &t.data;
    }
    return nullptr;
}

void UIInput::Reset() {
    for (Tracked& t : m_Pointers) {
        PointerEventData& e = t.data;
        // Presses end with an up event and drags with an end event, but no click is sent. The list
        // is cleared afterwards because the handlers receive event data stored in it.
        if (e.pointerPress)
            Execute<PointerUpHandler>(e.pointerPress, [&](auto& h) { h.OnPointerUp(e); });
        if (e.dragging && e.pointerDrag) {
            Execute<EndDragHandler>(e.pointerDrag, [&](auto& h) { h.OnEndDrag(e); });
        }
    }
    m_Pointers.clear();
}

void UIInput::Press(Node& root, Tracked& t, double unscaledTime) {
    PointerEventData& e = t.data;
    Node* hit = Raycast(root, e.positionCanvas).node;
    e.pointerEnter = hit ? hit->Ref() : NodeRef{};
    e.pointerPressRaycast = e.pointerEnter;
    e.pressPosition = e.position;
    e.pressPositionCanvas = e.positionCanvas;
    // Process measured the delta from a new pointer's default position, which is not a real
    // movement.
    e.delta = {};
    e.dragging = false;
    e.eligibleForClick = true;

    Node* from = Handlers(hit);
    Node* down = FindHandler<PointerDownHandler>(from);
    if (down) Execute<PointerDownHandler>(down->Ref(), [&](auto& h) { h.OnPointerDown(e); });
    // Without a down handler, the nearest click handler becomes the pressed node. The hit is
    // looked up again through its reference because OnPointerDown may have destroyed it.
    Node* press =
        down ? down : FindHandler<PointerClickHandler>(Handlers(e.pointerPressRaycast.Get()));
    // The time runs from the last click's release to this press. With the default 0.3 seconds, a
    // click at 10.0 followed by a press on the same node at 10.2 gives a count of 2; a press at
    // 10.4 starts again at 1.
    const bool again = press && m_LastClickNode.Get() == press &&
                       unscaledTime - m_LastClickTime < m_MultiClickTime;
    e.clickCount = again ? m_LastClickCount + 1 : 1;
    e.pointerPress = press ? press->Ref() : NodeRef{};

    // The drag node is chosen now and kept, so it may differ from the pressed node and still gets
    // the drag after the finger has left it. A button inside a draggable panel works this way.
    Node* drag = FindHandler<DragHandler>(Handlers(e.pointerPressRaycast.Get()));
    e.pointerDrag = drag ? drag->Ref() : NodeRef{};
    if (e.pointerDrag) {
        Execute<InitializePotentialDragHandler>(e.pointerDrag,
                                                [&](auto& h) { h.OnInitializePotentialDrag(e); });
    }
}

void UIInput::Move(Node& root, Tracked& t) {
    PointerEventData& e = t.data;
    // A resting finger sends no drag events.
    if (e.delta.x == 0.0f && e.delta.y == 0.0f) return;
    Node* hit = Raycast(root, e.positionCanvas).node;
    e.pointerEnter = hit ? hit->Ref() : NodeRef{};
    // The distance is measured from the press point, not from the last frame, so slow movement
    // adds up. With a threshold of 20, going from (100, 100) to (112, 116) is exactly 20 and
    // starts the drag.
    if (e.pointerDrag && !e.dragging &&
        Vec2::Distance(e.pressPositionCanvas, e.positionCanvas) >= m_DragThreshold) {
        e.dragging = true;
        Execute<BeginDragHandler>(e.pointerDrag, [&](auto& h) { h.OnBeginDrag(e); });
        // A drag takes the pointer over: the press ends and can no longer click.
        if (e.pointerPress && !(e.pointerPress == e.pointerDrag)) {
            // When one node takes both press and drag, it keeps the press and gets its up event on
            // release instead.
            Execute<PointerUpHandler>(e.pointerPress, [&](auto& h) { h.OnPointerUp(e); });
            e.pointerPress.Reset();
        }
        e.eligibleForClick = false;
    }
    // Also runs in the frame that began the drag, so OnBeginDrag is followed at once by a first
    // OnDrag.
    if (e.dragging && e.pointerDrag) {
        Execute<DragHandler>(e.pointerDrag, [&](auto& h) { h.OnDrag(e); });
    }
}

void UIInput::Release(Node& root, Tracked& t, bool canceled, double unscaledTime) {
    PointerEventData& e = t.data;
    // A canceled pointer is over nothing, so no raycast is made.
    Node* hit = canceled ? nullptr : Raycast(root, e.positionCanvas).node;
    e.pointerEnter = hit ? hit->Ref() : NodeRef{};
    if (e.pointerPress) {
        Execute<PointerUpHandler>(e.pointerPress, [&](auto& h) { h.OnPointerUp(e); });
        Node* click = FindHandler<PointerClickHandler>(Handlers(hit));
        // The click handler under the release point must be the node that was pressed. Sliding off
        // a button before letting go therefore sends only the up event.
        if (!canceled && e.eligibleForClick && click && e.pointerPress == click) {
            m_LastClickNode = e.pointerPress;
            m_LastClickTime = unscaledTime;
            m_LastClickCount = e.clickCount;
            e.clickTime = static_cast<float>(unscaledTime);
            Execute<PointerClickHandler>(e.pointerPress, [&](auto& h) { h.OnPointerClick(e); });
        }
    }
    // The end of a drag comes after the up event. The references are cleared below, which also
    // tells Process that this pointer needs no second release.
    if (e.dragging && e.pointerDrag) {
        Execute<EndDragHandler>(e.pointerDrag, [&](auto& h) { h.OnEndDrag(e); });
    }
    e.dragging = false;
    e.pointerPress.Reset();
    e.pointerDrag.Reset();
}

void UIInput::Hover(Node& root, Input& input, const CanvasScaler& scaler) {
    if (!input.MousePresent()) return;
    const Vec2 pos = input.MousePosition();
    // A still mouse skips the raycast only while a hover target is held. Without one the search
    // goes on, so a node that appears under a resting mouse is still entered.
    if (pos == m_Hover.position && m_Hover.pointerEnter) return;
    m_Hover.delta = pos - m_Hover.position;
    m_Hover.position = pos;
    m_Hover.positionCanvas = scaler.ScreenToCanvas(pos);
    Node* hit = Raycast(root, m_Hover.positionCanvas).node;
    // Set before the early return below, because the node under the mouse can change while the
    // enter handler stays the same.
    m_HoverClickable = Clickable(hit);
    Node* enter = FindHandler<PointerEnterHandler>(Handlers(hit));
    Node* previous = m_HoverTarget.Get();
    if (enter == previous) return;
    // The old target hears the exit before the new one hears the enter, and m_HoverTarget changes
    // in between.
    if (previous)
        Execute<PointerExitHandler>(m_HoverTarget, [&](auto& h) { h.OnPointerExit(m_Hover); });
    m_HoverTarget = enter ? enter->Ref() : NodeRef{};
    m_Hover.pointerEnter = m_HoverTarget;
    if (enter)
        Execute<PointerEnterHandler>(m_HoverTarget, [&](auto& h) { h.OnPointerEnter(m_Hover); });
}

void UIInput::Scroll(Node& root, Input& input, const CanvasScaler& scaler) {
    const Vec2 delta = input.MouseScrollDelta();
    if (delta.x == 0.0f && delta.y == 0.0f) return;
    // Scrolling uses a fresh event, so it leaves the tracked pointers and the hover state
    // untouched.
    PointerEventData e;
    e.position = input.MousePosition();
    e.positionCanvas = scaler.ScreenToCanvas(e.position);
    e.scrollDelta = delta;
    Node* hit = Raycast(root, e.positionCanvas).node;
    Node* target = FindHandler<ScrollHandler>(Handlers(hit));
    if (!target) return;
    // The wheel is claimed only once a handler is found; otherwise it stays free for other users
    // of the input.
    input.ClaimWheel();
    e.pointerEnter = hit->Ref();
    Execute<ScrollHandler>(target->Ref(), [&](auto& h) { h.OnScroll(e); });
}

void UIInput::Process(Node& root, Input& input, const CanvasScaler& scaler, double unscaledTime) {
    for (Tracked& t : m_Pointers) t.seen = false;
    for (const Touch& touch : input.Pointers()) {
        Tracked* t = Find(touch.fingerId);
        if (!t) {
            // A finger first met in the middle of a touch is ignored until it begins a new one, so
            // after Reset a finger still held down sends nothing.
            if (touch.phase != TouchPhase::Began) continue;
            m_Pointers.push_back(Tracked{});
            t = &m_Pointers.back();
            t->data.pointerId = touch.fingerId;
        }
        t->seen = true;
        PointerEventData& e = t->data;
        // Must come before the position is overwritten, as it needs the previous one.
        e.delta = touch.position - e.position;
        e.position = touch.position;
        e.positionCanvas = scaler.ScreenToCanvas(touch.position);
        switch (touch.phase) {
            case TouchPhase::Began:
                Press(root, *t, unscaledTime);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                Move(root, *t);
                break;
            case TouchPhase::Ended:
                // The last movement is handled before the release. A finger that jumps 30 units
                // and lifts in the same frame thus becomes a drag rather than a click at the
                // default threshold.
                Move(root, *t);
                Release(root, *t, false, unscaledTime);
                break;
            case TouchPhase::Canceled:
                Release(root, *t, true, unscaledTime);
                break;
        }
        // Handlers may have started new presses; `t` stays valid because the list only
        // changes here.
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled)
            t->seen = false;
    }
    // Fingers that vanished (multi-touch turned off mid-press) end without a click.
    for (Tracked& t : m_Pointers) {
        // Pointers that ended normally are also unseen here, but Release emptied both references,
        // so they are not released twice.
        if (!t.seen && (t.data.pointerPress || t.data.pointerDrag)) {
            Release(root, t, true, unscaledTime);
        }
    }
    // Erasing waits until the loops are done, since it would move the entries they refer to.
    std::erase_if(m_Pointers, [](const Tracked& t) { return !t.seen; });
    Scroll(root, input, scaler);
    Hover(root, input, scaler);
}

}  // namespace engine
