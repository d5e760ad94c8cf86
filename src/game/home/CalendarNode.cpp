/*
 * Draws one month page of the daily calendar from the player's records. ReloadView normalizes the
 * month, picks the selected date, refreshes the texts and cup, and lays the days out over the
 * grid. The public methods that touch the page's parts go through Bind, which resolves them once
 * and remembers the outcome. CellOf and Cell read the grid without binding, so they find nothing
 * on a page that was not bound before.
 */
#include "game/home/CalendarNode.h"

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/FormBinding.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/app/QKString.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/ResultForms.h"
#include "game/home/DayItem.h"
#include "game/player/PlayerService.h"
#include "game/ui/UIUtils.h"

namespace game {

// m_Bound is set first, so a failed bind is logged once and is not tried again. Callers must check
// the result before they use the parts.
bool CalendarNode::Bind() {
    if (m_Bound) return m_BindOk;
    m_Bound = true;
    engine::FormBinding bind(GetNode());
    CupIcon = bind.Get<engine::Image>("CupIcon");
    CupAnimator = bind.Get<engine::Animator>("CupIcon");
    Date = bind.Get<engine::Text>("Date");
    FinishNum = bind.Get<engine::Text>("FinishNum");
    // The action is looked up at the moment of the click, so SetMainAction may set or replace it
    // after the button is bound.
    MainBtn = bind.OnClick("Tabs/MainBtn", [this] {
        if (m_OnMain) m_OnMain();
    });
    MainBtnText = bind.Get<engine::Text>("Tabs/MainBtn/Label");
    DailyBtnText = bind.Get<engine::Text>("Tabs/DailyBtn/Label");
    for (int i = 0; i < CellCount; ++i) {
        CalendarDayItems[static_cast<std::size_t>(i)] =
            bind.Get<DayItem>("Days/Day" + std::to_string(i));
    }
    for (int d = 0; d < 7; ++d)
        m_WeekDays[static_cast<std::size_t>(d)] = bind.Get<engine::Text>("Week/W" + std::to_string(d));
    m_BindOk = bind.Ok();
    if (!m_BindOk) engine::Log::Error("CalendarNode: " + bind.Error());
    return m_BindOk;
}

void CalendarNode::SetMainAction(std::function<void()> onMain) {
    Bind();
    m_OnMain = std::move(onMain);
}

void CalendarNode::Relocalize() {
    if (!Bind()) return;
    ResultForms::SetText(MainBtnText, ResultForms::Text("MainKey"));
    ResultForms::SetText(DailyBtnText, ResultForms::Text("DailyChallengesKey"));
    // Pages are built by the pager, so their labels follow the language here.
    static constexpr const char* kWeekKeys[] = {"WeekSunKey", "WeekMonKey", "WeekTueKey",
                                                "WeekWedKey", "WeekThuKey", "WeekFriKey",
                                                "WeekSatKey"};
    for (int d = 0; d < 7; ++d)
        ResultForms::SetText(m_WeekDays[static_cast<std::size_t>(d)], ResultForms::Text(kWeekKeys[d]));
    // m_Days stays 0 until ReloadView has run; before that there is no month to name.
    if (m_Days > 0) {
        Date->SetText(QKString::Format("{0} {1}", GameService::GetMonthName(m_Month.Month()),
                                       m_Month.Year()));
    }
}

void CalendarNode::ReloadView(const DateTime& month, const DateTime& today) {
    if (!Bind()) return;
    const int year = month.Year();
    const int m = month.Month();
    // The first of the month is stored because its weekday decides where the grid starts.
    m_Month = DateTime(year, m, 1);
    m_Days = DateTime::DaysInMonth(year, m);
    const PlayerService& player = PlayerService::Instance();
    mDateTime = DateTime(year, m, player.GetDailyLastUndoneDay(year, m));
    // This must follow the m_Month and m_Days assignments, since it writes the date header from
    // them.
    Relocalize();
    UIUtils::ReplaceImageAtlasInModules(CupIcon, "Common/ui_Common_trophy_" + std::to_string(m));
    m_Finished = static_cast<int>(player.GetDailyFinishList(year, m).size());
    if (m_Finished < m_Days) {
        CupIcon->SetColor(UIUtils::HexColor(UnfinishedCupColor));
        if (CupAnimator) CupAnimator->SetTrigger("Idle");
    } else {
        // White clears the grey tint that an unfinished month may have left on the same icon.
        CupIcon->SetColor(engine::Color::White());
        if (CupAnimator) CupAnimator->SetTrigger("Light");
    }
    FinishNum->SetText(QKString::Format("{0}/{1}", m_Finished, m_Days));
    // Sunday 0 … Saturday 6: the cells before the first day and after the last are blank.
    const int first = m_Month.DayOfWeek();
    for (int i = 0; i < CellCount; ++i) {
        DayItem* cell = CalendarDayItems[static_cast<std::size_t>(i)];
        // For a 30-day month that starts on Wednesday, first is 3: cell 2 gives day 0 and is
        // blank, cell 3 gives day 1, cell 32 day 30 and cell 33 is blank again. The latest case,
        // 31 days from a Saturday, ends at cell 36, so 42 cells are enough.
        const int day = i - first + 1;
        if (day >= 1 && day <= m_Days) {
            cell->ShowView(year, m, day, today);
        } else {
            cell->ShowBlank();
        }
    }
}

// Changes the look alone: the finished count and its text keep their values, and the next
// ReloadView sets the cup from the player's records again.
void CalendarNode::LightCup() {
    if (!Bind()) return;
    CupIcon->SetColor(engine::Color::White());
    if (CupAnimator) CupAnimator->SetTrigger("Light");
}

DayItem* CalendarNode::CellOf(const DateTime& date) const {
    // The time of day is cut off, so any moment of a day finds that day's cell.
    const DateTime day = date.Date();
    for (DayItem* cell : CalendarDayItems) {
        if (cell != nullptr && !cell->IsBlank() && cell->Date() == day) return cell;
    }
    return nullptr;
}

// Indexes run from 0 to 41; -1 or 42 gives null. The result can also be null before the page is
// bound.
DayItem* CalendarNode::Cell(int index) const {
    if (index < 0 || index >= CellCount) return nullptr;
    return CalendarDayItems[static_cast<std::size_t>(index)];
}

}  // namespace game
