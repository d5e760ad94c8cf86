/*
 * Turns queued raw events into per-frame state that game code polls. The Inject calls append to a
 * queue; BeginFrame retires the fingers and one-frame flags of the last frame, feeds the queue to
 * Apply in arrival order and rebuilds the pointer and touch lists. ResolvePinch has to follow once
 * per frame, after ClaimWheel had its chance, since it appends the synthetic pair to the touch
 * list BeginFrame rebuilt. Events that Apply refuses stay queued, so a fast tap spreads over
 * several frames instead of vanishing.
 */
#include "engine/Input.h"

#include <algorithm>
#include <cassert>

#include "engine/App.h"

namespace engine {
namespace {

constexpr int kPinchIdA = 100;
constexpr int kPinchIdB = 101;
// Both synthetic fingers keep at least this distance from the centre, so they stay 16 pixels or
// more apart and a zoom ratio taken from their distance has no zero divisor.
constexpr float kMinPinchRadius = 8.0f;
// A wheel pinch ends when the wheel has rested this long.
constexpr double kWheelPinchIdle = 0.35;

}  // namespace

const char* ToString(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    return "Unknown";
}

Input& Input::Current() {
    App* app = App::Current();
    assert(app && "Input::Current() needs a running App");
    return app->Input();
}

// These are starting capacities, not limits. The queue and its carry buffer get the same size
// because BeginFrame swaps them; 12 touches are ten fingers plus one pinch pair.
Input::Input() {
    m_Queue.reserve(64);
    m_Carry.reserve(64);
    m_Fingers.reserve(10);
    m_Pointers.reserve(10);
    m_Touches.reserve(12);
}

const Touch& Input::GetTouch(int index) const {
    // Static, so the reference returned for a bad index outlives the call. A reference into
    // m_Touches holds only until the list is next rebuilt or extended.
    static const Touch kNone{};
    if (index < 0 || index >= static_cast<int>(m_Touches.size())) return kNone;
    return m_Touches[static_cast<std::size_t>(index)];
}

void Input::SetMultiTouchEnabled(bool enabled) {
    // Fingers already down keep the ignored flag they got when pressed. A running wheel pinch is
    // ended by the next ResolvePinch, while a running Ctrl+drag goes on until its release.
    m_MultiTouch = enabled;
}

bool Input::GetMouseButton(int button) const {
    // The range test comes first because a negative shift is undefined; 8 is the width of the
    // mask. Apply sets bit 0 alone, from the pointer with id 0.
    return button >= 0 && button < 8 && (m_MouseButtons >> button) & 1;
}
bool Input::GetMouseButtonDown(int button) const {
    return button >= 0 && button < 8 && (m_MouseDown >> button) & 1;
}
bool Input::GetMouseButtonUp(int button) const {
    return button >= 0 && button < 8 && (m_MouseUp >> button) & 1;
}

bool Input::GetKey(Key key) const {
    // The key indexes the array directly, so Key::Count must not be passed. Key::Unknown reads
    // false, as InjectKey drops it.
    return m_Keys[static_cast<int>(key)];
}
bool Input::GetKeyDown(Key key) const {
    return m_KeysDown[static_cast<int>(key)];
}
bool Input::GetKeyUp(Key key) const {
    return m_KeysUp[static_cast<int>(key)];
}

void Input::SetTextInputActive(bool active) {
    m_TextInputActive = active;
}

void Input::SetWheelPinch(float startRadius, float pixelsPerNotch) {
    // A wheel pinch copies this radius when it starts, but a Ctrl+drag reads it every frame, so a
    // change during a drag shows at once.
    m_PinchStartRadius = std::max(kMinPinchRadius, startRadius);
    m_PinchPerNotch = pixelsPerNotch;
}

void Input::Push(RawEvent e) {
    m_Queue.push_back(std::move(e));
}

void Input::InjectPointerDown(int id, Vec2 screen) {
    Push({RawKind::Down, id, screen, 0, Key::Unknown, {}});
}
void Input::InjectPointerMove(int id, Vec2 screen) {
    Push({RawKind::Move, id, screen, 0, Key::Unknown, {}});
}
void Input::InjectPointerUp(int id, Vec2 screen) {
    Push({RawKind::Up, id, screen, 0, Key::Unknown, {}});
}
void Input::InjectPointerCancel(int id) {
    Push({RawKind::Cancel, id, {}, 0, Key::Unknown, {}});
}
void Input::InjectMouseMove(Vec2 screen) {
    Push({RawKind::Hover, 0, screen, 0, Key::Unknown, {}});
}
void Input::InjectWheel(Vec2 screen, float notches) {
    Push({RawKind::Wheel, 0, screen, notches, Key::Unknown, {}});
}
void Input::InjectKey(Key key, bool down) {
    // Apply indexes the key arrays without a check; this test keeps Count, one past their end, out
    // of the queue.
    if (key == Key::Unknown || key == Key::Count) return;
    Push({down ? RawKind::KeyDown : RawKind::KeyUp, 0, {}, 0, key, {}});
}
void Input::InjectText(const std::string& utf8) {
    if (!utf8.empty()) Push({RawKind::Text, 0, {}, 0, Key::Unknown, utf8});
}

// The releases are themselves queued, so polling code still sees the old state until the next
// BeginFrame and then gets proper Canceled phases and key-up edges. They go in after the clear, or
// they would be dropped too.
void Input::CancelAll() {
    m_Queue.clear();
    for (const Finger& f : m_Fingers) Push({RawKind::Cancel, f.id, {}, 0, Key::Unknown, {}});
    // A Ctrl+drag has no Finger entry, so the loop above misses it.
    if (m_CtrlPinching) Push({RawKind::Cancel, 0, {}, 0, Key::Unknown, {}});
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
        if (m_Keys[k]) Push({RawKind::KeyUp, 0, {}, 0, static_cast<Key>(k), {}});
    }
}

// The pointer is good only until m_Fingers grows or shrinks.
Input::Finger* Input::FindFinger(int id) {
    for (Finger& f : m_Fingers) {
        if (f.id == id) return &f;
    }
    return nullptr;
}

// Applies one queued event; false when it must wait for the next frame (a finger that went
// down this frame is reported down for one frame before it is reported up).
bool Input::Apply(const RawEvent& e) {
    switch (e.kind) {
        case RawKind::Down: {
            if (e.id == 0 && m_CtrlPinching) return false;
            if (Finger* f = FindFinger(e.id)) {
                // The same id came down again before its earlier press was fully reported. Down,
                // Up, Down queued together give Began in the first frame, Ended in the second and
                // Began again in the third.
                if (f->ended || f->began) return false;
                return true;  // already down: a duplicate press
            }
            if (e.id == 0) {
                m_MousePosition = e.pos;
                m_MouseButtons |= 1;
                m_MouseDown |= 1;
                // Control is read as of this point in the queue, so a Control press queued just
                // before the button counts. The drag creates no Finger and thus stays out of
                // Pointers(), though the mouse button bits are set as usual.
                if (ControlHeld() && m_MultiTouch) {
                    m_CtrlPinching = true;
                    m_CtrlPinchBegan = true;
                    m_CtrlCenter = m_CtrlCursor = m_CtrlPrevCursor = e.pos;
                    return true;
                }
            }
            Finger f;
            f.id = e.id;
            f.position = f.previous = f.pressPosition = e.pos;
            f.began = true;
            // Decided once, at the press: lifting the first finger later does not promote one that
            // was ignored.
            f.ignored = !m_MultiTouch && std::any_of(m_Fingers.begin(), m_Fingers.end(),
                                                     [](const Finger& g) { return !g.ignored; });
            m_Fingers.push_back(f);
            return true;
        }
        case RawKind::Move: {
            if (e.id == 0) m_MousePosition = e.pos;
            if (e.id == 0 && m_CtrlPinching) {
                if (m_CtrlPinchEnded) return false;
                m_CtrlCursor = e.pos;
                return true;
            }
            Finger* f = FindFinger(e.id);
            // Moves of a pointer that is not down are consumed; refusing them would block the
            // queue for good.
            if (!f) return true;
            if (f->ended) return false;
            // Several moves in one frame collapse into the last position.
            f->position = e.pos;
            return true;
        }
        case RawKind::Up:
        case RawKind::Cancel: {
            if (e.id == 0 && m_CtrlPinching) {
                // The pinch needs one frame as Began before it may end, just like a finger.
                if (m_CtrlPinchBegan || m_CtrlPinchEnded) return false;
                m_CtrlPinchEnded = true;
                m_MouseButtons &= ~1;
                m_MouseUp |= 1;
                return true;
            }
            Finger* f = FindFinger(e.id);
            if (!f) return true;
            if (f->began || f->ended) return false;
            // A Cancel event carries no position, so the finger stays where it was last seen.
            if (e.kind == RawKind::Up) f->position = e.pos;
            f->ended = true;
            f->canceled = e.kind == RawKind::Cancel;
            if (e.id == 0) {
                if (e.kind == RawKind::Up) m_MousePosition = e.pos;
                m_MouseButtons &= ~1;
                m_MouseUp |= 1;
            }
            return true;
        }
        case RawKind::Hover:
            m_MousePosition = e.pos;
            m_MousePresent = true;
            return true;
        case RawKind::Wheel:
            m_MousePosition = e.pos;
            m_MousePresent = true;
            // The notches go to two places: the scroll delta is reset each frame, while the
            // pending amount waits for ResolvePinch.
            m_ScrollDelta.y += e.amount;
            m_WheelPending += e.amount;
            return true;
        case RawKind::KeyDown: {
            const int k = static_cast<int>(e.key);
            // Repeated KeyDown events for a held key raise no new edge. A press and release within
            // one frame leave both edges set while GetKey reads false.
            if (!m_Keys[k]) {
                m_KeysDown[k] = true;
                m_AnyKeyDown = true;
            }
            m_Keys[k] = true;
            return true;
        }
        case RawKind::KeyUp: {
            const int k = static_cast<int>(e.key);
            if (m_Keys[k]) m_KeysUp[k] = true;
            m_Keys[k] = false;
            return true;
        }
        case RawKind::Text:
            m_Text += e.text;
            return true;
    }
    return true;
}

void Input::BeginFrame(double unscaledTime) {
    (void)unscaledTime;
    // Ended fingers were kept for one frame so that readers could see the phase; they go before
    // the queue runs, which frees their ids for a new press.
    std::erase_if(m_Fingers, [](const Finger& f) { return f.ended; });
    for (Finger& f : m_Fingers) {
        f.began = false;
        // Taken before the queue is applied, so the delta covers just what this frame's events
        // moved.
        f.previous = f.position;
    }
    // The end flag must be read before it is reset below, or the pinch would not stop.
    if (m_CtrlPinchEnded) m_CtrlPinching = false;
    m_CtrlPinchEnded = false;
    m_CtrlPinchBegan = false;
    m_CtrlPrevCursor = m_CtrlCursor;

    // One-frame state is wiped before the events are applied; wiping it afterwards would erase the
    // new edges. m_WheelPending is left alone because a starting pinch spends it one frame later.
    m_MouseDown = 0;
    m_MouseUp = 0;
    m_ScrollDelta = {};
    m_WheelClaimed = false;
    m_AnyKeyDown = false;
    std::fill(std::begin(m_KeysDown), std::end(m_KeysDown), false);
    std::fill(std::begin(m_KeysUp), std::end(m_KeysUp), false);
    m_Text.clear();

    std::size_t i = 0;
    for (; i < m_Queue.size(); ++i) {
        // The first refused event holds back everything behind it, even for other fingers or keys,
        // which keeps the arrival order. With Down, Up, KeyDown queued, this frame applies only
        // the Down.
        if (!Apply(m_Queue[i])) break;
    }
    m_Carry.clear();
    // The rest moves to the front of the next queue, ahead of events injected later; the swap lets
    // both buffers keep their capacity.
    for (std::size_t j = i; j < m_Queue.size(); ++j) m_Carry.push_back(std::move(m_Queue[j]));
    m_Queue.clear();
    std::swap(m_Queue, m_Carry);
    BuildPointers();
}

void Input::BuildPointers() {
    m_Pointers.clear();
    for (const Finger& f : m_Fingers) {
        // Ignored fingers are still tracked, so their moves and releases find an entry, but they
        // are not shown.
        if (f.ignored) continue;
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        // A finger may come down and move in the same frame. That motion is left out of the delta
        // and shows only as a gap between position and rawPosition.
        t.deltaPosition = f.began ? Vec2{} : f.position - f.previous;
        t.rawPosition = f.pressPosition;
        if (f.began) {
            t.phase = TouchPhase::Began;
        } else if (f.ended) {
            t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        } else {
            t.phase = f.position == f.previous ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        m_Pointers.push_back(t);
    }
    m_Touches.clear();
    // Only this copy receives the pinch pair later, so Pointers() keeps to real fingers.
    m_Touches.insert(m_Touches.end(), m_Pointers.begin(), m_Pointers.end());
}

// Places two touches mirrored on a horizontal line through the centre. With the centre at x 400
// and the radius growing from 120 to 160, they go from 520 and 280 to 560 and 240, with deltas of
// +40 and -40.
void Input::AddPinchTouches(bool began, bool ended, Vec2 center, float radius, float prevRadius) {
    const TouchPhase phase = began                  ? TouchPhase::Began
                             : ended                ? TouchPhase::Ended
                             : radius != prevRadius ? TouchPhase::Moved
                                                    : TouchPhase::Stationary;
    // A Ctrl+drag may already have moved in its first frame, so the step is forced to zero there.
    const float step = began ? 0.0f : radius - prevRadius;
    Touch a;
    a.fingerId = kPinchIdA;
    a.position = center + Vec2{radius, 0};
    a.deltaPosition = Vec2{step, 0};
    a.rawPosition = center + Vec2{prevRadius, 0};
    a.phase = phase;
    a.synthetic = true;
    Touch b = a;
    b.fingerId = kPinchIdB;
    b.position = center - Vec2{radius, 0};
    b.deltaPosition = Vec2{-step, 0};
    b.rawPosition = center - Vec2{prevRadius, 0};
    m_Touches.push_back(a);
    m_Touches.push_back(b);
}

void Input::ResolvePinch(double unscaledTime) {
    // A pinch that ended last frame is gone now.
    if (m_WheelPinchEnded) {
        m_WheelPinching = false;
        m_WheelPinchEnded = false;
    }
    m_WheelPinchBegan = false;
    if (m_WheelClaimed || !m_MultiTouch || m_CtrlPinching) {
        // Unusable notches are thrown away rather than saved, or they would start a pinch later. A
        // running wheel pinch is not cut off by this; it gets no input and runs into its idle
        // time.
        m_WheelPending = 0.0f;
    }
    if (m_WheelPending != 0.0f && !m_WheelPinching) {
        // The first frame only puts the fingers down; the notches spread them next frame so
        // game code sees the start distance first.
        m_WheelPinching = true;
        m_WheelPinchBegan = true;
        // The centre is fixed for the whole pinch, so later mouse movement does not shift the
        // fingers.
        m_WheelCenter = m_MousePosition;
        m_WheelRadius = m_WheelPrevRadius = m_PinchStartRadius;
        m_WheelLastTime = unscaledTime;
    } else if (m_WheelPinching) {
        m_WheelPrevRadius = m_WheelRadius;
        if (m_WheelPending != 0.0f) {
            m_WheelRadius =
                std::max(kMinPinchRadius, m_WheelRadius + m_WheelPending * m_PinchPerNotch);
            m_WheelPending = 0.0f;
            m_WheelLastTime = unscaledTime;
        } else if (m_WheelPending == 0.0f && unscaledTime - m_WheelLastTime > kWheelPinchIdle) {
            m_WheelPinchEnded = true;
        }
        if (!m_MultiTouch) m_WheelPinchEnded = true;
    }
    // Still true in the frame that sets the end flag, so the pair is reported once as Ended before
    // the next call removes it.
    if (m_WheelPinching) {
        AddPinchTouches(m_WheelPinchBegan, m_WheelPinchEnded, m_WheelCenter, m_WheelRadius,
                        m_WheelPrevRadius);
    }

    if (m_CtrlPinching) {
        // Dragging right or up spreads the fingers, left or down brings them together.
        auto radiusAt = [&](Vec2 cursor) {
            // Both axes add up: from a start radius of 120, 30 pixels right and 20 up give 170,
            // while 30 right and 30 down cancel out.
            const Vec2 d = cursor - m_CtrlCenter;
            return std::max(kMinPinchRadius, m_PinchStartRadius + d.x + d.y);
        };
        AddPinchTouches(m_CtrlPinchBegan, m_CtrlPinchEnded, m_CtrlCenter, radiusAt(m_CtrlCursor),
                        radiusAt(m_CtrlPrevCursor));
    }
}

}  // namespace engine
