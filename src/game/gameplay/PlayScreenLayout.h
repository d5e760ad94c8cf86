#pragma once
// Where the play screen's parts go in a window wider than tall: the two pictures side by
// side in the room between the top bar and a low bottom strip, the top bar's title and
// counters centred between the back and settings buttons, like and dislike at the
// bottom-left, the hint button at the bottom-right. Portrait keeps the layout the form
// was authored with: every rectangle moved for landscape is put back as it was.

#include <vector>

#include "engine/Math.h"
#include "game/ui/FormOrientation.h"

namespace engine {
class Node;
}

namespace game {

class PlayScreenLayout {
public:
    // The room the board leaves at the sides and the bottom strip's height in landscape.
    static constexpr float SideMargin = 40.0f;
    static constexpr float LandscapeBottom = 200.0f;
    // The gap between the two pictures' shades side by side.
    static constexpr float PictureGap = 40.0f;

    // Lays out the play screen `form` for the orientation.
    void Apply(engine::Node& form, bool landscape);
    bool IsLandscape() const { return m_Landscape; }

    // The largest scale of the board (both pictures and their frames, `need` units) inside
    // `room`. Portrait never enlarges the pictures past their authored size.
    float FitScale(engine::Vec2 room, engine::Vec2 need) const;

private:
    void Place(engine::Node& form, const char* path, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
               engine::Vec2 pivot, engine::Vec2 position, engine::Vec2 sizeDelta);

    bool m_Landscape = false;
    std::vector<RectPlacement> m_Portrait;
};

}  // namespace game
