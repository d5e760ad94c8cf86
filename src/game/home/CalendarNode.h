#pragma once
// One month page of the daily calendar: the month's cup (grey until every day is
// finished), the month name and year, the finished days over the days of the month, the
// page's two header tabs and a 6 × 7 grid of day cells whose weeks start on Sunday.

#include <array>
#include <functional>

#include "engine/Component.h"
#include "game/util/DateTime.h"

namespace engine {
class Animator;
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class DayItem;

class CalendarNode : public engine::Component {
public:
    static constexpr int CellCount = 42;
    static constexpr const char* UnfinishedCupColor = "#6A6A6A";

    // Shows the month of `month` (any day of it) on the game clock's `today`; the selected
    // date becomes the month's latest playable day not yet finished.
    void ReloadView(const DateTime& month, const DateTime& today);
    // Re-reads the header tab labels and the month name in the current language.
    void Relocalize();
    // Binds the main-page tab to `onMain`.
    void SetMainAction(std::function<void()> onMain);
    // Turns the month's cup on: white and lit.
    void LightCup();

    // The first cell showing `date`, or null.
    DayItem* CellOf(const DateTime& date) const;
    DayItem* Cell(int index) const;
    // The days of the month the page shows, 28 to 31.
    int DaysInMonth() const { return m_Days; }
    int Finished() const { return m_Finished; }

    engine::Image* CupIcon = nullptr;
    engine::Animator* CupAnimator = nullptr;
    engine::Text* Date = nullptr;
    engine::Text* FinishNum = nullptr;
    engine::Text* MainBtnText = nullptr;
    engine::Text* DailyBtnText = nullptr;
    std::array<DayItem*, CellCount> CalendarDayItems{};
    // The page's selected date.
    DateTime mDateTime;
    engine::Button* MainBtn = nullptr;

private:
    bool Bind();

    // The weekday row, Sunday first.
    std::array<engine::Text*, 7> m_WeekDays{};
    std::function<void()> m_OnMain;
    DateTime m_Month;
    int m_Days = 0;
    int m_Finished = 0;
    bool m_Bound = false;
    bool m_BindOk = false;
};

}  // namespace game
