#pragma once
// The frame's view of fingers, mouse and keys. The mouse is one finger; touch screens give
// real fingers; on a desktop the mouse wheel (away from pointer-scrollable widgets) and
// Ctrl+drag show up as a two-finger pinch of synthetic touches around the cursor, so game
// code reads one kind of input. With multi-touch off only the first finger counts.
// Everything the OS reports, and everything tests inject, is queued and applied at the
// start of the next frame. Positions are screen pixels, origin lower-left, y up.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };
const char* ToString(TouchPhase phase);

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;  // since the previous frame
    Vec2 rawPosition;    // where it went down
    TouchPhase phase = TouchPhase::Began;
    bool synthetic = false;  // one of the two fingers a desktop pinch stands in for
};

enum class Key : std::uint8_t {
    Unknown,
    Escape,  // also Android's back button
    Return,
    Backspace,
    Delete,
    Tab,
    Space,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    LeftControl,
    RightControl,
    LeftShift,
    RightShift,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    A,
    C,
    V,
    X,
    Z,
    H,
    Plus,   // also "=" (the same key unshifted) and the keypad's +
    Minus,  // also the keypad's -
    LeftAlt,
    RightAlt,
    Count
};

class Input {
public:
    // The running app's input (tests create an app first).
    static Input& Current();

    Input();

    // --- touches ---------------------------------------------------------------------
    int TouchCount() const { return static_cast<int>(m_Touches.size()); }
    // The i-th touch of this frame; a default touch when out of range.
    const Touch& GetTouch(int index) const;
    const std::vector<Touch>& Touches() const { return m_Touches; }
    bool MultiTouchEnabled() const { return m_MultiTouch; }
    void SetMultiTouchEnabled(bool enabled);
    // The real fingers that count this frame (the multi-touch switch applies, synthetic
    // pinch fingers are left out): what pointer events are made from.
    const std::vector<Touch>& Pointers() const { return m_Pointers; }

    // --- mouse -------------------------------------------------------------------------
    Vec2 MousePosition() const { return m_MousePosition; }
    bool MousePresent() const { return m_MousePresent; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    // Wheel notches this frame (y > 0: away from the user).
    Vec2 MouseScrollDelta() const { return m_ScrollDelta; }

    // --- keys and text -----------------------------------------------------------------
    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;
    bool AnyKeyDown() const { return m_AnyKeyDown; }
    bool ControlHeld() const { return GetKey(Key::LeftControl) || GetKey(Key::RightControl); }
    bool AltHeld() const { return GetKey(Key::LeftAlt) || GetKey(Key::RightAlt); }
    // Enter went down this frame as a key of its own: Alt+Enter is the fullscreen key.
    bool EnterPressed() const { return GetKeyDown(Key::Return) && !AltHeld(); }
    // Text typed this frame (UTF-8).
    const std::string& InputString() const { return m_Text; }
    // Turns on the OS text input (on-screen keyboard on phones) while an input field edits.
    void SetTextInputActive(bool active);
    bool TextInputActive() const { return m_TextInputActive; }

    // --- desktop pinch tuning -------------------------------------------------------------
    // Half the distance of the synthetic fingers when a wheel pinch starts, in pixels, and
    // how much one wheel notch spreads them.
    void SetWheelPinch(float startRadius, float pixelsPerNotch);

    // --- injection (tests) and OS events: queued, applied at the next frame ---------------
    void InjectPointerDown(int id, Vec2 screen);
    void InjectPointerMove(int id, Vec2 screen);
    void InjectPointerUp(int id, Vec2 screen);
    void InjectPointerCancel(int id);
    // Mouse hover without a button (moves the cursor for hover and wheel targeting).
    void InjectMouseMove(Vec2 screen);
    void InjectWheel(Vec2 screen, float notches);
    void InjectKey(Key key, bool down);
    void InjectText(const std::string& utf8);
    // Drops every queued event and releases every finger (focus lost, app paused).
    void CancelAll();

    // --- frame driving (the app) ---------------------------------------------------------
    // Applies queued events: updates fingers, phases and key states for this frame.
    void BeginFrame(double unscaledTime);
    // The wheel of this frame went to a scrollable widget, so it does not also pinch (the
    // pointer-event pass calls this between BeginFrame and ResolvePinch).
    void ClaimWheel() { m_WheelClaimed = true; }
    // Adds the synthetic pinch fingers of the wheel and Ctrl+drag to the touches.
    // `unscaledTime` lets a wheel pinch end after a short idle.
    void ResolvePinch(double unscaledTime);

private:
    enum class RawKind : std::uint8_t {
        Down,
        Move,
        Up,
        Cancel,
        Hover,
        Wheel,
        KeyDown,
        KeyUp,
        Text
    };
    struct RawEvent {
        RawKind kind;
        int id;
        Vec2 pos;
        float amount;
        Key key;
        std::string text;
    };
    struct Finger {
        int id = 0;
        Vec2 position;
        Vec2 previous;
        Vec2 pressPosition;
        bool began = false;
        bool ended = false;
        bool canceled = false;
        bool ignored = false;  // went down while another finger counted, multi-touch off
    };

    void Push(RawEvent e);
    bool Apply(const RawEvent& e);
    Finger* FindFinger(int id);
    void BuildPointers();
    void AddPinchTouches(bool began, bool ended, Vec2 center, float radius, float prevRadius);

    std::vector<RawEvent> m_Queue;
    std::vector<RawEvent> m_Carry;
    std::vector<Finger> m_Fingers;
    std::vector<Touch> m_Pointers;
    std::vector<Touch> m_Touches;
    bool m_MultiTouch = true;

    Vec2 m_MousePosition;
    bool m_MousePresent = false;
    std::uint8_t m_MouseButtons = 0;
    std::uint8_t m_MouseDown = 0;
    std::uint8_t m_MouseUp = 0;
    Vec2 m_ScrollDelta;

    bool m_Keys[static_cast<int>(Key::Count)] = {};
    bool m_KeysDown[static_cast<int>(Key::Count)] = {};
    bool m_KeysUp[static_cast<int>(Key::Count)] = {};
    bool m_AnyKeyDown = false;
    std::string m_Text;
    bool m_TextInputActive = false;

    // Desktop pinch state.
    float m_PinchStartRadius = 120.0f;
    float m_PinchPerNotch = 40.0f;
    bool m_WheelPinching = false;
    bool m_WheelPinchBegan = false;
    bool m_WheelPinchEnded = false;
    Vec2 m_WheelCenter;
    float m_WheelRadius = 0.0f;
    float m_WheelPrevRadius = 0.0f;
    double m_WheelLastTime = 0.0;
    float m_WheelPending = 0.0f;
    bool m_WheelClaimed = false;
    bool m_CtrlPinching = false;
    bool m_CtrlPinchBegan = false;
    bool m_CtrlPinchEnded = false;
    Vec2 m_CtrlCenter;
    Vec2 m_CtrlCursor;
    Vec2 m_CtrlPrevCursor;
};

}  // namespace engine
