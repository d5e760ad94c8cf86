#pragma once
// The always-present waiting overlay that covers short waits (a language switch, an ad
// being requested): a full-screen blocker that swallows taps, with a spinner turning on
// the real clock. Shown and hidden through the static Show(); its view is a node of the
// launch scene (built from its template by Create() or attached with Attach()). Before a
// view exists Show() only records the state, so a wait that starts during start-up still
// shows once the overlay is there. A wait nobody ends is cut off after 30 s with a warning,
// so the game can never be locked behind the overlay.

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/NodeRef.h"

namespace engine {
class Image;
class Node;
class Sprite;
}  // namespace engine

namespace game {

class LoadingWaitForm : public engine::Component {
public:
    static constexpr const char* AssetName = "LoadingWaitForm";
    // Real seconds after which a wait that was never ended is hidden.
    static constexpr float SafetyTimeout = 30.0f;
    // Real seconds between two spinner frames (12 frames: one turn in 0.48 s).
    static constexpr float FrameInterval = 0.04f;
    static constexpr int FrameCount = 12;
    // The overlay's drawing order: above every form group, below the loading screen.
    static constexpr int SortingOrder = 30000;

    static void Show(bool isShow);
    static bool IsShowing() { return s_Showing; }
    // Builds the overlay from its template in `resourceDir` under `parent` (a plain dimmed
    // blocker when the template is unusable, which is logged) and attaches it, hidden.
    static engine::Node* Create(engine::Node& parent, const std::filesystem::path& resourceDir);
    // The overlay's node (hidden and shown as a whole); null detaches.
    static void Attach(engine::Node* overlay);
    // The attached overlay's animation (tests).
    static LoadingWaitForm* Current();

    engine::Image* Icon = nullptr;
    std::vector<std::shared_ptr<engine::Sprite>> Icons;
    int mIndex = 0;
    float mChangeCD = 0.0f;

protected:
    void Awake() override;
    void Update(const engine::FrameTime& time) override;

private:
    static void Apply();
    static engine::Node* BuildPlain(engine::Node& parent);
    void LoadIcons();
    void NextFrame();

    static inline engine::NodeRef s_Overlay;
    static inline bool s_Showing = false;
    // Real seconds the current wait has been on screen.
    static inline float s_ShownFor = 0.0f;
};

}  // namespace game
