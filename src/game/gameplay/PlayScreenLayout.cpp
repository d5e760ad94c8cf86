#include "game/gameplay/PlayScreenLayout.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/RectTransform.h"

namespace game {

void PlayScreenLayout::Place(engine::Node& form, const char* path, engine::Vec2 anchorMin,
                             engine::Vec2 anchorMax, engine::Vec2 pivot, engine::Vec2 position,
                             engine::Vec2 sizeDelta) {
    engine::Node* node = form.Find(path);
    if (node == nullptr) return;
    m_Portrait.push_back(RectPlacement::Of(*node));
    engine::RectTransform& t = node->Transform();
    t.SetAnchors(anchorMin, anchorMax);
    t.SetPivot(pivot);
    t.SetSizeDelta(sizeDelta);
    t.SetAnchoredPosition(position);
}

void PlayScreenLayout::Apply(engine::Node& form, bool landscape) {
    if (landscape == m_Landscape) return;
    m_Landscape = landscape;
    if (!landscape) {
        for (const RectPlacement& placement : m_Portrait) placement.Restore();
        m_Portrait.clear();
        return;
    }
    const engine::Vec2 centre{0.5f, 0.5f};
    // Picture frames are 1000 x 666 at 1.08, their shades 1096 x 735; the two sit side by
    // side, centre to centre one shade and the gap apart.
    constexpr float shade = 1096.0f;
    constexpr float half = (shade + PictureGap) * 0.5f;
    Place(form, "Board", {0, 0}, {1, 1}, centre, {0, (LandscapeBottom - 226.0f) * 0.5f},
          {-2 * SideMargin, -(LandscapeBottom + 226.0f)});
    Place(form, "Board/Fit", centre, centre, centre, {0, 0}, {2 * shade + PictureGap, 735});
    Place(form, "Board/Fit/Shade1", centre, centre, centre, {-half, 0}, {shade, 735});
    Place(form, "Board/Fit/Frame1", centre, centre, centre, {-half, 0}, {1000, 666});
    Place(form, "Board/Fit/Shade2", centre, centre, centre, {half, 0}, {shade, 735});
    Place(form, "Board/Fit/Frame2", centre, centre, centre, {half, 0}, {1000, 666});
    // The zoom badges keep their corner of each frame.
    Place(form, "Board/Fit/ZoomBadge1", centre, centre, {1, 1}, {-half + 524, 344}, {200, 66});
    Place(form, "Board/Fit/ZoomBadge2", centre, centre, {1, 1}, {half + 524, 344}, {200, 66});
    // The title and the counters keep their portrait widths, centred on the wide bar.
    Place(form, "Top/Title", {0.5f, 0.5f}, {0.5f, 1}, centre, {0, -5.7f}, {712, -4.6f});
    Place(form, "Top/Stats", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 16}, {1048, 92});
    // One low strip: like and dislike at the left, the hint at the right, the logo between.
    Place(form, "Bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, LandscapeBottom});
    Place(form, "Bottom/LikeOrDislikeBtns", {0, 0}, {0, 0}, {0, 0.5f}, {28, 100}, {260, 128});
    Place(form, "Bottom/TipsBtn", {1, 0}, {1, 0}, centre, {-118, 100}, {150, 158});
    Place(form, "Bottom/GM", {1, 0}, {1, 0}, centre, {-560, 100}, {300, 60});
    Place(form, "FingerPrompt", {1, 0}, {1, 0}, {0.5f, 1}, {-250, 112}, {130, 170});
}

float PlayScreenLayout::FitScale(engine::Vec2 room, engine::Vec2 need) const {
    if (need.x <= 0.0f || need.y <= 0.0f) return 1.0f;
    const float fit = std::min(room.x / need.x, room.y / need.y);
    return m_Landscape ? fit : std::min(1.0f, fit);
}

}  // namespace game
