/*
 * Runs the daily calendar as a pager with one page per month, and keeps one month and one day
 * selected on it. The list creates its pages in its own time, so a selection that finds no page
 * yet sets m_SelectPending, and Update or the next render finishes it. Page turns, the badge
 * flight and the month's finish animation share isAnim as a lock against taps and day changes.
 * After a won game the path is OnShowBadge, OnGetBadge, MonthCheck and, for a full month, the cup
 * form, whose collection comes back through OnGetCup.
 */
#include "game/home/HomeDailyPage.h"

#include <algorithm>

#include "engine/App.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/FormBinding.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/NodeTweens.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/TweenEase.h"
#include "engine/TweenManager.h"
#include "game/gameplay/GameService.h"
#include "game/gameplay/ResultForms.h"
#include "game/home/CalendarNode.h"
#include "game/home/DayItem.h"
#include "game/player/PlayerService.h"
#include "game/player/StatisticsEvent.h"
#include "game/ui/CalendarScroll.h"
#include "game/ui/ScrollList.h"
#include "game/ui/UIExtension.h"
#include "game/util/QKTimeUtils.h"

namespace game {
namespace {

GameService& Service() {
    return GameService::Instance();
}

engine::App* App() {
    return engine::App::Current();
}

// Months from the first daily month to the month of `date`.
int MonthIndex(const DateTime& date) {
    // If the first month were November 2023, February 2024 would give 1 * 12 + 2 - 11 = 3. A date
    // before the first month gives a negative index, which InitDailyNode relies on.
    const DateTime& start = GameService::DailyStartTime;
    return (date.Year() - start.Year()) * 12 + date.Month() - start.Month();
}

// The inverse of MonthIndex. Counting from day 1 avoids months that are too short for the starting
// day.
DateTime MonthOf(int index) {
    const DateTime& start = GameService::DailyStartTime;
    return DateTime(start.Year(), start.Month(), 1).AddMonths(index);
}

}  // namespace

bool HomeDailyPage::Bind(engine::Node& page, std::function<void()> onMainTab,
                         std::function<void()> onCupLit) {
    m_Page = &page;
    m_OnMainTab = std::move(onMainTab);
    m_OnCupLit = std::move(onCupLit);
    engine::FormBinding bind(page);
    m_DailyCalendarList = bind.Get<ScrollList>("DailyCalendarList");
    m_Scroll = bind.Get<CalendarScroll>("DailyCalendarList");
    m_PrevMonthBtn = bind.OnClick("PrevMonthBtn", [this] { OnPrevMonthClick(); });
    m_NextMonthBtn = bind.OnClick("NextMonthBtn", [this] { OnNextMonthClick(); });
    m_PrevGroup = bind.Get<engine::CanvasGroup>("PrevMonthBtn");
    m_NextGroup = bind.Get<engine::CanvasGroup>("NextMonthBtn");
    m_PlayBtn = bind.OnClick("DailyPlayBtn", [this] { OnDailyPlayBtnClick(); });
    DailyPlayBtn = bind.Get<engine::Text>("DailyPlayBtn/Label");
    m_BadgeIcon = bind.GetNode("BadgeIcon");
    if (!bind.Ok()) {
        engine::Log::Error("HomeForm daily page: " + bind.Error());
        // The null list marks the page as unusable; InitDailyNode, OnViewportChanged and Page test
        // it before they do anything with the list.
        m_DailyCalendarList = nullptr;
        return false;
    }
    // The callbacks hold this object, so it has to stay alive and in place as long as the list can
    // call them.
    m_DailyCalendarList->onItemRender = [this](int index, engine::Node& item) {
        OnCalendarRender(index, item);
    };
    m_Scroll->OnEndDragEvent = [this](float distance) { OnCalendarListEndDrag(distance); };
    return true;
}

void HomeDailyPage::Relocalize() {
    ResultForms::SetText(DailyPlayBtn, ResultForms::Text("PlayKey"));
    if (m_DailyCalendarList != nullptr) m_DailyCalendarList->RefreshViewItem();
}

void HomeDailyPage::InitDailyNode() {
    ResultForms::SetText(DailyPlayBtn, ResultForms::Text("PlayKey"));
    if (m_DailyCalendarList == nullptr) return;
    // A page turn left from the last visit would select a day on the rebuilt list when it ended.
    // Its completion can no longer release the lock, so isAnim is cleared by hand.
    m_PageTween.Kill();
    isAnim = false;
    m_CurCalendarNode = nullptr;
    m_CurSelectDayItem = nullptr;
    if (m_BadgeIcon != nullptr) m_BadgeIcon->SetActive(false);
    const DateTime now = QKTimeUtils::CurrentNetTime();
    // The index counts from 0, so a clock in the first month gives one page. A clock set before it
    // gives 0 or less: the list is emptied and the index becomes -1, which Page and
    // SetCurDailyTime turn away.
    m_MonthCount = MonthIndex(now) + 1;
    if (m_MonthCount <= 0) {
        m_MonthCount = 0;
        m_CurCalendarIndex = -1;
        m_DailyCalendarList->SetChildCount(0);
        return;
    }
    // The page size must be known before the pages are made.
    OnViewportChanged();
    m_DailyCalendarList->SetChildCount(m_MonthCount, true);
    // With 14 months the index stays within 0 to 13, so a played day outside the calendar opens
    // the nearest end.
    m_CurCalendarIndex = std::clamp(MonthIndex(Service().CurDailyTime), 0, m_MonthCount - 1);
    SetPagerPosition(PositionOf(m_CurCalendarIndex));
    // Set before the attempt: when the page is not there yet, the flag stays up and Update tries
    // again.
    m_SelectPending = true;
    if (Page(m_CurCalendarIndex) != nullptr) SetCurDailyTime();
}

void HomeDailyPage::OnViewportChanged() {
    if (m_DailyCalendarList == nullptr) return;
    // One page fills the pager.
    const engine::Vec2 size = m_DailyCalendarList->GetNode().Transform().GetRect().Size();
    // An empty size means the layout has not run yet, and an unchanged one would rebuild the pages
    // for nothing.
    if (size.x <= 0.0f || size.y <= 0.0f || (size.x == m_PageSize.x && size.y == m_PageSize.y))
        return;
    m_PageSize = size;
    m_DailyCalendarList->ReSize(size);
    if (m_MonthCount > 0) {
        m_DailyCalendarList->SetChildCount(m_MonthCount, true);
        // The rebuilt pages have lost their selection and the pager may stand elsewhere; Update
        // puts both right.
        m_SelectPending = true;
    }
}

void HomeDailyPage::Update() {
    // Waits while something is moving, because setting the pager position would fight the running
    // page turn.
    if (!m_SelectPending || m_MonthCount <= 0 || isAnim) return;
    SetPagerPosition(PositionOf(m_CurCalendarIndex));
    if (Page(m_CurCalendarIndex) != nullptr) SetCurDailyTime();
}

void HomeDailyPage::OnCalendarRender(int index, engine::Node& item) {
    auto* page = item.GetComponent<CalendarNode>();
    if (page == nullptr) return;
    page->SetMainAction([this] {
        ResultForms::PlayClick();
        if (m_OnMainTab) m_OnMainTab();
    });
    page->ReloadView(MonthOf(index), QKTimeUtils::CurrentNetTime());
    if (index != m_CurCalendarIndex) {
        // A recycled page that showed the current month no longer does.
        if (page == m_CurCalendarNode) {
            m_CurCalendarNode = nullptr;
            // The cell belongs to the page that was just reused. With no cell selected the play
            // button does nothing until a day is chosen again.
            m_CurSelectDayItem = nullptr;
        }
        return;
    }
    // This may be the first moment the wanted page exists, so the waiting selection is finished
    // here, with the month buttons as well.
    if (m_SelectPending) {
        SetCurDailyTime();
        return;
    }
    // The shown month drawn again keeps its selected day.
    m_CurCalendarNode = page;
    SelectOnPage(*page);
}

// The list's items are found by name, the index in decimal: page 3 is the child "3". An inactive
// item counts as missing, since it is not on show. Null is an ordinary answer here and callers
// must expect it.
CalendarNode* HomeDailyPage::Page(int index) const {
    if (m_DailyCalendarList == nullptr || index < 0) return nullptr;
    engine::Node* content = m_DailyCalendarList->Content();
    engine::Node* item = content ? content->FindChild(std::to_string(index)) : nullptr;
    if (item == nullptr || !item->ActiveSelf()) return nullptr;
    return item->GetComponent<CalendarNode>();
}

float HomeDailyPage::PositionOf(int index) const {
    // A single month sits at the start of the pager.
    if (m_MonthCount <= 1) return 0.0f;
    // Five months put index 2 at 2 / 4 = 0.5 and the last at 1. The test above also keeps a single
    // month from dividing by zero.
    return static_cast<float>(index) / static_cast<float>(m_MonthCount - 1);
}

float HomeDailyPage::PagerPosition() const {
    return m_Scroll ? m_Scroll->HorizontalNormalizedPosition() : 0.0f;
}

void HomeDailyPage::SetPagerPosition(float value) {
    if (m_Scroll == nullptr) return;
    // Speed left over from a drag would carry the pager on from the position set next.
    m_Scroll->StopMovement();
    m_Scroll->SetHorizontalNormalizedPosition(value);
}

// Does not change the service's CurDailyTime. It selects the day held in the shown page's
// mDateTime and sets the month buttons to match.
void HomeDailyPage::SetCurDailyTime() {
    if (m_CurCalendarIndex < 0 || m_MonthCount <= 0) return;
    CalendarNode* page = Page(m_CurCalendarIndex);
    if (page == nullptr) {
        m_SelectPending = true;
        return;
    }
    m_SelectPending = false;
    m_CurCalendarNode = page;
    SelectOnPage(*page);
    // Releases the lock after a page turn. A caller that still has an animation to run must set it
    // again, as OnGetBadge does.
    isAnim = false;
    SetMonthButton(m_PrevMonthBtn, m_PrevGroup, GameService::HasPverMonth(page->mDateTime));
    SetMonthButton(m_NextMonthBtn, m_NextGroup, GameService::HasNextMonth(page->mDateTime));
}

void HomeDailyPage::SelectOnPage(CalendarNode& page) {
    // Cleared first, so that a page without a matching day leaves nothing selected. Blank cells
    // are ruled out before the dates are compared, as their date is a mere default.
    m_CurSelectDayItem = nullptr;
    for (DayItem* cell : page.CalendarDayItems) {
        if (cell == nullptr) continue;
        const bool chosen = !cell->IsBlank() && cell->Date() == page.mDateTime.Date();
        cell->ShowSelect(chosen);
        if (chosen) m_CurSelectDayItem = cell;
    }
}

void HomeDailyPage::SetMonthButton(engine::Button* button, engine::CanvasGroup* group, bool on) {
    if (button != nullptr) button->SetInteractable(on);
    // The button is hidden by its alpha and stays in the layout, so it must also be made
    // non-interactable or it could still take taps.
    if (group != nullptr) group->SetAlpha(on ? 1.0f : 0.0f);
}

void HomeDailyPage::OnCalendarListEndDrag(float distance) {
    if (m_MonthCount <= 0 || distance == 0.0f) return;
    // The sign alone counts: from index 3, a drag of 40 goes to 2 and one of -40 to 4. The month
    // buttons use this by passing 1 and -1.
    const int wanted = m_CurCalendarIndex + (distance > 0.0f ? -1 : 1);
    const int index = std::clamp(wanted, 0, m_MonthCount - 1);
    engine::App* app = App();
    const float target = PositionOf(index);
    if (index == m_CurCalendarIndex || app == nullptr || m_Scroll == nullptr) {
        // Past the first or last month the page only settles back.
        SetPagerPosition(target);
        return;
    }
    // The index changes before the turn starts, so pages rendered on the way already take the new
    // month as the current one.
    m_CurCalendarIndex = index;
    isAnim = true;
    // A drag can end while a turn is running, as this method does not test isAnim. The old tween
    // is dropped and the new one starts from wherever the pager stands.
    m_PageTween.Kill();
    m_Scroll->StopMovement();
    m_PageTween = engine::NodeTweens::Value(
        app->Tweens(), *m_Page, PagerPosition(), target, PageTurnSeconds,
        [this](float v) {
            if (m_Scroll) m_Scroll->SetHorizontalNormalizedPosition(v);
        });
    m_PageTween.OnComplete([this] {
        // Sets the exact end position and stops any remaining movement before the day is selected.
        SetPagerPosition(PositionOf(m_CurCalendarIndex));
        SetCurDailyTime();
    });
}

void HomeDailyPage::OnPrevMonthClick() {
    if (isAnim) return;
    ResultForms::PlayClick();
    OnCalendarListEndDrag(1.0f);
}

void HomeDailyPage::OnNextMonthClick() {
    if (isAnim) return;
    ResultForms::PlayClick();
    OnCalendarListEndDrag(-1.0f);
}

void HomeDailyPage::OnDailyPlayBtnClick() {
    if (isAnim || m_CurSelectDayItem == nullptr || !m_CurSelectDayItem->Playable()) return;
    ResultForms::PlayClick();
    Service().InitDailyGame(m_CurSelectDayItem->Date());
    ResultForms::OnEvent(StatisticsEvent::DailyPlay);
}

void HomeDailyPage::OnSelectDay(const DateTime& date) {
    if (isAnim) return;
    CalendarNode* page = Page(m_CurCalendarIndex);
    if (page == nullptr) return;
    // SelectOnPage compares the cells with this date, so the choice has to be stored before
    // SetCurDailyTime runs.
    page->mDateTime = date.Date();
    SetCurDailyTime();
}

void HomeDailyPage::OnShowBadge(const Vector3& world) {
    if (m_BadgeIcon == nullptr) return;
    m_BadgeIcon->Transform().SetPosition({world.x, world.y});
    // An earlier flight leaves the badge at BadgeEndScale.
    m_BadgeIcon->Transform().SetLocalScale(1.0f);
    m_BadgeIcon->SetActive(true);
}

void HomeDailyPage::OnGetBadge() {
    engine::App* app = App();
    CalendarNode* page = Page(m_CurCalendarIndex);
    DayItem* cell = page ? page->CellOf(Service().CurDailyTime) : nullptr;
    PlayerService& player = PlayerService::Instance();
    if (app == nullptr || m_BadgeIcon == nullptr || cell == nullptr) {
        // Nothing to fly to: the day shows its mark at once.
        player.IsPassNewDaily = false;
        if (m_BadgeIcon != nullptr) m_BadgeIcon->SetActive(false);
        // The flag is already down at this point, which lets DayItem::ShowView draw the mark it
        // was holding back.
        if (page != nullptr) page->ReloadView(page->mDateTime, QKTimeUtils::CurrentNetTime());
        SetCurDailyTime();
        return;
    }
    m_CurSelectDayItem = cell;
    isAnim = true;
    auto& badge = m_BadgeIcon->Transform();
    badge.SetLocalScale(1.0f);
    m_BadgeIcon->SetActive(true);
    // The flight runs in the badge's own layout units: from where it is to the cell.
    const engine::Vec2 from = badge.AnchoredPosition();
    const engine::Vec2 world = badge.Position();
    // The badge is moved onto the cell for a moment to read that place in its own anchored units,
    // then put back. It all happens within this call, so the jump is not drawn.
    badge.SetPosition(cell->GetNode().Transform().Position());
    const engine::Vec2 to = badge.AnchoredPosition();
    badge.SetPosition(world);
    auto& tweens = app->Tweens();
    engine::NodeTweens::Scale(tweens, *m_BadgeIcon, BadgeEndScale, BadgeSeconds);
    engine::Node* icon = m_BadgeIcon;
    engine::Tween jump = engine::NodeTweens::Value(
        tweens, *m_BadgeIcon, 0.0f, 1.0f, BadgeSeconds, [icon, from, to](float t) {
            // A parabola on top of the straight path: 0 at both ends, the full BadgeJumpHeight at
            // t = 0.5 and three quarters of it at t = 0.25.
            const float lift = 4.0f * BadgeJumpHeight * t * (1.0f - t);
            icon->Transform().SetAnchoredPosition(
                {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t + lift});
        });
    jump.OnComplete([this] {
        // Must come before the reload, or the cell would hide its finished mark again.
        PlayerService::Instance().IsPassNewDaily = false;
        if (m_BadgeIcon != nullptr) m_BadgeIcon->SetActive(false);
        if (CalendarNode* shown = Page(m_CurCalendarIndex)) {
            shown->ReloadView(shown->mDateTime, QKTimeUtils::CurrentNetTime());
            SetCurDailyTime();
        }
        // SetCurDailyTime has just released the lock; it is taken back so that taps stay out until
        // MonthCheck decides.
        isAnim = true;
        MonthCheck();
    });
}

// Entered with isAnim set, and has to release it on both ways out: at once when the month is not
// complete, or when the cup form opens.
void HomeDailyPage::MonthCheck() {
    const DateTime played = Service().CurDailyTime;
    CalendarNode* page = Page(m_CurCalendarIndex);
    engine::App* app = App();
    if (page == nullptr || app == nullptr ||
        !PlayerService::Instance().IsFinishAllMonthDaily(played.Year(), played.Month())) {
        isAnim = false;
        return;
    }
    float at = 0.0f;
    for (DayItem* cell : page->CalendarDayItems) {
        if (cell == nullptr || cell->IsBlank()) continue;
        // The cells start one after another, FinishRowStep apart, and blanks add no gap. For 30
        // days the last one starts after 29 steps and the total ends at 30.
        engine::NodeTweens::DelayedCall(app->Tweens(), cell->GetNode(), at,
                                        [cell] { cell->PlayFinishAnim(); });
        at += FinishRowStep;
    }
    // The last cell's animation has run its course before the cup comes.
    const float cupAt = at + 0.6f + CupFormDelay;
    engine::NodeTweens::DelayedCall(app->Tweens(), *m_Page, cupAt, [this] {
        // The page is looked up again because the list may have reused it during the wait. The
        // cup's position goes along as the start of its flight in GetCupForm.
        CalendarNode* shown = Page(m_CurCalendarIndex);
        const engine::Vec2 cup =
            shown && shown->CupIcon ? shown->CupIcon->GetNode().Transform().Position()
                                    : engine::Vec2{};
        UIExtension::OpenUIForm(UIFormId::GetCupForm, Vector3{cup.x, cup.y, 0});
        isAnim = false;
    });
}

void HomeDailyPage::OnGetCup() {
    // The page may be missing here, but the owner is told either way.
    if (CalendarNode* page = Page(m_CurCalendarIndex)) page->LightCup();
    if (m_OnCupLit) m_OnCupLit();
}

}  // namespace game
