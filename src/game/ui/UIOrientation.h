#pragma once
// Lays a view out for portrait or landscape screens, and for left- or right-handed use, by
// copying the placement of invisible template rectangles onto the real content. The
// templates live under the children "PORTRAIT" and "LANDSCAPE" of the component's node and
// mirror the content's paths: "PORTRAIT/Panel/Title" places the content "Panel/Title".
// Templates under "LEFT" or "RIGHT" inside an orientation's root hold the positions for
// one hand: "PORTRAIT/LEFT/Button" places "Button" for left-handed use.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/NodeRef.h"

namespace game {

enum class Orientation { LANDSCAPE = 1, PORTRAIT = 2 };
enum class LeftRightHand { Left = 1, Right = 2 };

class UIOrientation : public engine::Component {
public:
    static constexpr const char* PORTRAIT = "PORTRAIT";
    static constexpr const char* LANDSCAPE = "LANDSCAPE";
    static constexpr const char* LEFT = "LEFT";
    static constexpr const char* RIGHT = "RIGHT";

    // Node paths and their rectangles, in the order they were collected.
    using PathMap = std::vector<std::pair<std::string, engine::NodeRef>>;

    // Run after every orientation layout.
    void SetCallBreak(std::function<void()> callbreak) { mCallbreak = std::move(callbreak); }
    void DoCallBreak() {
        if (mCallbreak) mCallbreak();
    }

    // Updates the orientation from the screen without laying out.
    void CheckOrientation();
    void DoPortrait();
    void DoLandscape();
    // Lay out at the next frame (after the screen has settled).
    void OnPortrait() { m_Pending = Orientation::PORTRAIT; }
    void OnLandscape() { m_Pending = Orientation::LANDSCAPE; }
    Orientation GetOrientation() const { return mOrientation; }

    void CheckLeftRight();
    void DoLeft();
    void DoRight();
    LeftRightHand GetLeftRightHand() const { return mLeftRightHand; }

    // Collects `obj` and everything below it into `dic` under paths below `path`.
    static void SeedChild(engine::Node& obj, const std::string& path, PathMap& dic);
    // Finds the content node of every template path.
    void OnContents();

    const PathMap& PortraitTemplates() const { return mPortraitDic; }
    const PathMap& LandscapeTemplates() const { return mLandscapeDic; }
    const PathMap& Contents() const { return mContentsDic; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update(const engine::FrameTime& time) override;

private:
    static Orientation ScreenOrientation();
    void Layout(Orientation orientation);
    void DoHand(LeftRightHand hand);

    PathMap mPortraitDic;
    PathMap mLandscapeDic;
    PathMap mContentsDic;
    Orientation mOrientation = Orientation::PORTRAIT;
    LeftRightHand mLeftRightHand = LeftRightHand::Right;
    std::function<void()> mCallbreak;
    std::optional<Orientation> m_Pending;
    Orientation m_ScreenSeen = Orientation::PORTRAIT;
};

}  // namespace game
