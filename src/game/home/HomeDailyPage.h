#pragma once
// The daily page of the home screen: the month calendar in a horizontal pager (one page a
// month from the first daily month to the current one, turned a page at a time), the
// previous and next month buttons with their limits, the play button for the selected
// day, the badge that flies from the daily result into the finished day, the month check
// that lights a completed month's days in a row and awards its cup.
//
// The home form owns it, binds it to its "DailyPage" node and hands it the notifications
// of the daily page; `onCupLit` runs when a collected cup lights (the cup red dot).

#include <functional>

#include "engine/Math.h"
#include "engine/Tween.h"
#include "game/gameplay/Vector3.h"
#include "game/util/DateTime.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

class CalendarNode;
class CalendarScroll;
class DayItem;
class ScrollList;

class HomeDailyPage {
public:
    static constexpr float PageTurnSeconds = 0.2f;
    static constexpr float BadgeSeconds = 1.0f;
    static constexpr float BadgeEndScale = 0.168784f;
    // The badge's jump, in canvas units.
    static constexpr float BadgeJumpHeight = 480.0f;
    static constexpr float FinishRowStep = 0.03f;
    static constexpr float CupFormDelay = 0.5f;

    // Binds to the page's node; false when the template lacks a part.
    bool Bind(engine::Node& page, std::function<void()> onMainTab, std::function<void()> onCupLit);

    // Builds the pages for the months up to today and shows the month of the day last
    // played (home InitDailyNode).
    void InitDailyNode();
    // Re-reads the texts in the current language.
    void Relocalize();
    // The pager's size changed (the banner strip came up): the pages take the new size.
    void OnViewportChanged();
    // Per frame: puts the pager on the shown month once it has laid its pages out.
    void Update();
    // Selects the shown page and its day (SetCurDailyTime).
    void SetCurDailyTime();
    // A drag distance: positive turns to the previous month, negative to the next.
    void OnCalendarListEndDrag(float distance);
    void OnDailyPlayBtnClick();
    void OnPrevMonthClick();
    void OnNextMonthClick();
    // "Home_SelectDay": `date` becomes the shown page's selected day.
    void OnSelectDay(const DateTime& date);
    // "Home_ShowBadge": the badge appears at `world`.
    void OnShowBadge(const Vector3& world);
    // "Home_GetBadge": the badge lands on the day played, then the month check runs.
    void OnGetBadge();
    // "Home_GetCup": the shown month's cup lights.
    void OnGetCup();

    // ---- what the page shows (tests and autoplay read these)
    int MonthCount() const { return m_MonthCount; }
    int CurCalendarIndex() const { return m_CurCalendarIndex; }
    CalendarNode* CurCalendarNode() const { return m_CurCalendarNode; }
    DayItem* CurSelectDayItem() const { return m_CurSelectDayItem; }
    bool IsAnim() const { return isAnim; }
    engine::Button* PrevMonthBtn() const { return m_PrevMonthBtn; }
    engine::Button* NextMonthBtn() const { return m_NextMonthBtn; }
    engine::Button* PlayButton() const { return m_PlayBtn; }
    engine::Node* BadgeIcon() const { return m_BadgeIcon; }
    float PagerPosition() const;
    // The rendered page of month index `index`, or null.
    CalendarNode* Page(int index) const;

private:
    void OnCalendarRender(int index, engine::Node& item);
    float PositionOf(int index) const;
    void SetPagerPosition(float value);
    // Selects the page's selected date among its cells.
    void SelectOnPage(CalendarNode& page);
    void SetMonthButton(engine::Button* button, engine::CanvasGroup* group, bool on);
    void MonthCheck();

    engine::Node* m_Page = nullptr;
    ScrollList* m_DailyCalendarList = nullptr;
    CalendarScroll* m_Scroll = nullptr;
    engine::Button* m_PrevMonthBtn = nullptr;
    engine::Button* m_NextMonthBtn = nullptr;
    engine::CanvasGroup* m_PrevGroup = nullptr;
    engine::CanvasGroup* m_NextGroup = nullptr;
    engine::Button* m_PlayBtn = nullptr;
    engine::Text* DailyPlayBtn = nullptr;
    engine::Node* m_BadgeIcon = nullptr;
    DayItem* m_CurSelectDayItem = nullptr;
    CalendarNode* m_CurCalendarNode = nullptr;
    int m_CurCalendarIndex = -1;
    int m_MonthCount = 0;
    bool isAnim = false;
    // The shown page is selected once the pager has built it.
    bool m_SelectPending = false;
    // The page size the pager's pages were built for.
    engine::Vec2 m_PageSize;
    std::function<void()> m_OnMainTab;
    std::function<void()> m_OnCupLit;
    engine::Tween m_PageTween;
};

}  // namespace game
