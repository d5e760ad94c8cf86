/*
 * Moves content nodes onto the rectangles of matching template nodes. Awake collects the templates
 * of both orientations under their paths and then looks up the content for each path. Enabling, a
 * turned screen or an explicit request runs a layout that copies placements and ends with the
 * callback. The hand methods are a separate step that moves positions only, using the templates of
 * the current orientation.
 */
#include "game/ui/UIOrientation.h"

#include <algorithm>

#include "engine/App.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"

namespace game {
namespace {

const engine::NodeRef* Lookup(const UIOrientation::PathMap& map, const std::string& key) {
    for (const auto& [path, ref] : map) {
        if (path == key) return &ref;
    }
    return nullptr;
}

// The template's world position, scale, world rotation and size, on the content.
void CopyPlacement(const engine::Node& from, engine::Node& to) {
    const engine::RectTransform& t = from.Transform();
    engine::RectTransform& c = to.Transform();
    // A local rotation is set, so the parent's world rotation is taken off: a template at 90 and a
    // content parent at 30 give 60.
    const float parentRotation = to.Parent() ? to.Parent()->Transform().WorldRotation() : 0.0f;
    c.SetLocalRotation(t.WorldRotation() - parentRotation);
    c.SetLocalScale(t.LocalScale());
    const engine::Vec2 size = t.Size();
    c.SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, size.x);
    c.SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, size.y);
    c.SetPosition(t.Position());
}

}  // namespace

void UIOrientation::SeedChild(engine::Node& obj, const std::string& path, PathMap& dic) {
    std::string key;
    // A root adds no path of its own, so PORTRAIT/Panel/Title is stored as "Panel" and then
    // "Panel/Title". Storing a node before its children gives the parent-first order that Layout
    // needs.
    if (obj.Name() != PORTRAIT && obj.Name() != LANDSCAPE) {
        key = path.empty() ? obj.Name() : path + "/" + obj.Name();
        // The first node with a path wins.
        if (!Lookup(dic, key)) dic.emplace_back(key, obj.Ref());
    }
    for (const auto& child : obj.Children()) SeedChild(*child, key, dic);
}

void UIOrientation::Awake() {
    if (engine::Node* portrait = GetNode().FindChild(PORTRAIT)) SeedChild(*portrait, "", mPortraitDic);
    if (engine::Node* landscape = GetNode().FindChild(LANDSCAPE)) {
        SeedChild(*landscape, "", mLandscapeDic);
    }
    OnContents();
}

void UIOrientation::OnContents() {
    for (const PathMap* map : {&mPortraitDic, &mLandscapeDic}) {
        for (const auto& [key, ref] : *map) {
            // A path found in both orientations needs one entry. Paths without content, such as a
            // hand template "LEFT/Button" that no content mirrors, get none, and Layout skips
            // them.
            if (Lookup(mContentsDic, key)) continue;
            if (engine::Node* content = GetNode().Find(key)) mContentsDic.emplace_back(key, content->Ref());
        }
    }
}

Orientation UIOrientation::ScreenOrientation() {
    const engine::App* app = engine::App::Current();
    const engine::Vec2 screen = app ? app->ScreenSize() : engine::Vec2{0, 0};
    // A square screen, or no application, counts as portrait.
    return screen.x > screen.y ? Orientation::LANDSCAPE : Orientation::PORTRAIT;
}

void UIOrientation::OnEnable() {
    m_ScreenSeen = ScreenOrientation();
    if (m_ScreenSeen == Orientation::LANDSCAPE) {
        DoLandscape();
    } else {
        DoPortrait();
    }
}

void UIOrientation::Start() { CheckOrientation(); }

void UIOrientation::CheckOrientation() { mOrientation = ScreenOrientation(); }

void UIOrientation::Update(const engine::FrameTime& time) {
    (void)time;
    if (m_Pending) {
        const Orientation next = *m_Pending;
        // Cleared before the layout, because its callback may ask for another one, which must
        // survive until the next frame.
        m_Pending.reset();
        Layout(next);
        return;
    }
    // A screen that turns (a window resized across the square) lays the view out again.
    const Orientation screen = ScreenOrientation();
    if (screen != m_ScreenSeen) {
        m_ScreenSeen = screen;
        Layout(screen);
    }
}

void UIOrientation::DoPortrait() { Layout(Orientation::PORTRAIT); }

void UIOrientation::DoLandscape() { Layout(Orientation::LANDSCAPE); }

// Hand positions are not applied again here; a caller that wants them after a layout calls
// CheckLeftRight, for instance from the callback.
void UIOrientation::Layout(Orientation orientation) {
    mOrientation = orientation;
    const PathMap& templates =
        orientation == Orientation::LANDSCAPE ? mLandscapeDic : mPortraitDic;
    // Parents come first, so every content node ends at its template's place even when
    // its parent moved.
    for (const auto& [key, ref] : templates) {
        const engine::NodeRef* content = Lookup(mContentsDic, key);
        if (!ref.Get() || !content || !content->Get()) continue;
        CopyPlacement(*ref.Get(), *content->Get());
    }
    DoCallBreak();
}

void UIOrientation::CheckLeftRight() {
    if (mLeftRightHand == LeftRightHand::Left) {
        DoLeft();
    } else {
        DoRight();
    }
}

void UIOrientation::DoLeft() { DoHand(LeftRightHand::Left); }

void UIOrientation::DoRight() { DoHand(LeftRightHand::Right); }

void UIOrientation::DoHand(LeftRightHand hand) {
    mLeftRightHand = hand;
    const std::string word = hand == LeftRightHand::Left ? LEFT : RIGHT;
    const std::string prefix = word + "/";
    const PathMap& templates =
        mOrientation == Orientation::LANDSCAPE ? mLandscapeDic : mPortraitDic;
    for (const auto& [key, ref] : templates) {
        // For the left hand "LEFT/Button" passes and yields the content path "Button"; keys that
        // do not start with the prefix are skipped.
        if (key.rfind(prefix, 0) != 0) continue;
        const std::string path = key.substr(prefix.size());
        const engine::NodeRef* known = Lookup(mContentsDic, path);
        // OnContents knows "Button" only if a template has that path outside the hand folder too,
        // hence the direct search.
        engine::Node* content = known && known->Get() ? known->Get() : GetNode().Find(path);
        if (!ref.Get() || !content) continue;
        content->Transform().SetPosition(ref.Get()->Transform().Position());
    }
}

}  // namespace game
