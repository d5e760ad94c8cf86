#pragma once
// Turns the frame's fingers into pointer events on the scene: a raycast finds the top-most
// raycast target under a finger (higher canvas sorting order first, then later in tree
// order), honouring inactive nodes, clip rectangles and canvas groups; the event then goes
// to the nearest node up the tree that handles it. A press becomes a drag once the pointer
// has moved the drag threshold; a drag ends the chance of a click.

#include <vector>

#include "engine/Math.h"
#include "engine/NodeRef.h"
#include "engine/PointerEventData.h"

namespace engine {

class Component;
class Input;
class Node;
class CanvasScaler;

class UIInput {
public:
    struct Hit {
        Node* node = nullptr;
        Component* target = nullptr;
    };

    // The top-most raycast target under `canvasPoint` in the tree below `root`.
    static Hit Raycast(Node& root, Vec2 canvasPoint);
    // Every raycast target under the point, top-most first.
    static void RaycastAll(Node& root, Vec2 canvasPoint, std::vector<Hit>& out);

    // Drag threshold in canvas units (about 10 pixels on a 540 x 960 window).
    float DragThreshold() const { return m_DragThreshold; }
    void SetDragThreshold(float canvasUnits) { m_DragThreshold = canvasUnits; }
    // Two clicks on the same node within this time count as a double click.
    void SetMultiClickTime(float seconds) { m_MultiClickTime = seconds; }

    // Runs one frame of pointer events. Claims the wheel on `input` when a scroll handler
    // took it.
    void Process(Node& root, Input& input, const CanvasScaler& scaler, double unscaledTime);
    // Ends every press and drag (the tree is going away or input was cancelled).
    void Reset();

    // The pointer state of a finger being tracked, or null.
    const PointerEventData* Pointer(int id) const;
    // True while some pointer is pressed on a node or drags one.
    bool AnyPointerActive() const { return !m_Pointers.empty(); }
    // Whether the mouse rests on something that takes a click (an interactable button...).
    bool HoverClickable() const { return m_HoverClickable; }

private:
    struct Tracked {
        PointerEventData data;
        bool seen = false;
    };

    Tracked* Find(int id);
    void Press(Node& root, Tracked& t, double unscaledTime);
    void Move(Node& root, Tracked& t);
    void Release(Node& root, Tracked& t, bool canceled, double unscaledTime);
    void Hover(Node& root, Input& input, const CanvasScaler& scaler);
    void Scroll(Node& root, Input& input, const CanvasScaler& scaler);

    std::vector<Tracked> m_Pointers;
    PointerEventData m_Hover;
    NodeRef m_HoverTarget;
    bool m_HoverClickable = false;
    float m_DragThreshold = 20.0f;
    float m_MultiClickTime = 0.3f;
    NodeRef m_LastClickNode;
    double m_LastClickTime = -1.0;
    int m_LastClickCount = 0;
};

}  // namespace engine
