#pragma once
// The always-present waiting overlay that covers short waits (a language switch, an ad
// being requested): a full-screen blocker with a spinner, shown and hidden through the
// static Show(). Its view is a node of the launch scene attached with Attach(); before a
// view exists Show() only records the state, so a wait that starts during start-up still
// shows once the overlay is there.

namespace engine {
class Node;
}

namespace game {

class LoadingWaitForm {
public:
    static void Show(bool show);
    static bool IsShowing() { return s_Showing; }
    // The overlay's node (hidden and shown as a whole); null detaches.
    static void Attach(engine::Node* overlay);

private:
    static void Apply();
    static inline engine::Node* s_Overlay = nullptr;
    static inline bool s_Showing = false;
};

}  // namespace game
