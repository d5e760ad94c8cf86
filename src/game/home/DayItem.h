#pragma once
// One day cell of a calendar month page: its number, whether it can be played (past days
// and today) or not yet (future days), the finished mark, the selection ring, and the
// finish animation of a completed month. A blank cell (before the first or after the last
// day of the month) shows nothing and takes no taps. Tapping a playable day asks the home
// screen to select it ("Home_SelectDay" with the cell's date).

#include "engine/Component.h"
#include "engine/Tween.h"
#include "game/util/DateTime.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

class DayItem : public engine::Component {
public:
    static constexpr const char* PlayableColor = "#CF8A47";
    static constexpr const char* FutureColor = "#9E9E9E";

    // Shows day `day` of the month; `today` is the game clock's date.
    void ShowView(int year, int month, int day, const DateTime& today);
    // A cell outside the month.
    void ShowBlank();
    void ShowSelect(bool on);
    // The finished mark pops and the cell flashes (the month's completion row).
    void PlayFinishAnim();
    void OnBtnClick();

    const DateTime& Date() const { return dateTime; }
    bool IsBlank() const { return m_Blank; }
    bool Playable() const { return !m_Blank && m_Playable; }
    bool Finished() const { return m_Finished; }
    bool Selected() const { return m_Selected; }
    engine::Button* Button() { return Bind() ? Btn : nullptr; }
    engine::Node* FinishNode() const { return m_FinishNode; }

    engine::Button* Btn = nullptr;
    engine::Image* Bg = nullptr;
    engine::Image* SelectIcon = nullptr;
    engine::Image* FinishIcon = nullptr;
    engine::Image* FinishAnim = nullptr;
    engine::Text* DayName = nullptr;
    DateTime dateTime;
    engine::Tween sequence1;
    engine::Tween sequence2;

private:
    bool Bind();
    void ApplyDayTint();

    engine::Node* m_FinishNode = nullptr;
    bool m_Bound = false;
    bool m_Blank = true;
    bool m_Playable = false;
    bool m_Finished = false;
    bool m_Selected = false;
};

}  // namespace game
