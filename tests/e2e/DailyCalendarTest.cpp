// The daily page, the cup form and the awards on the real game: the calendar of a month
// (its blanks, today playable and tomorrow not, the previous and next month limits), a
// single month on the pager, the awards across three years, and the daily run of the
// autoplay: three days of a month, and the last day of a month with its row of finish
// animations, the cup and the awards.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "CopyingUpdater.h"
#include "DialogFormTestBase.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "game/app/Autoplay.h"
#include "game/home/AwardItem.h"
#include "game/home/AwardsForm.h"
#include "game/home/AwardsListItem.h"
#include "game/home/CalendarNode.h"
#include "game/home/DayItem.h"
#include "game/home/HomeForm.h"
#include "game/player/StatisticsEvent.h"
#include "game/util/QKTimeUtils.h"
#include "game/util/TimeManager.h"

namespace game {
namespace {

using testing::CopyingUpdater;

// Drives the daily calendar, its month pager and the awards page in the running game, on a date
// each test picks. A test fixes the clock first, then where needed writes finished days into the
// player's data or installs pictures, and only then opens the home screen, because the page shows
// its months from that state. Finished days are text keys without zero padding, so 1 September
// 2023 is "2023-9-1". The autoplay tests start from the same page and read the outcome back from
// the stored list, the awards and the calendar cells.
std::string Key(int y, int m, int d) {
    return std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d);
}

class DailyCalendarTest : public testing::DialogFormTestBase {
protected:
    void TearDown() override {
        // The clock sources are static, so a date left in place would carry over to the next test
        // in this process.
        QKTimeUtils::ResetSources();
        // The autoplay hooks into the game's app: it goes before the app does.
        m_Autoplay.reset();
        DialogFormTestBase::TearDown();
    }

    // The game clock at midday of `day`; the day change is taken at once, as the running
    // game's check would.
    void SetToday(const DateTime& day) {
        // The ticks of 1 January 1970 come off first, which turns a DateTime into Unix
        // milliseconds. Four hours past midnight here is midday for the game, so its clock runs
        // eight hours ahead of UTC.
        const std::int64_t millis =
            (day.AddSeconds(4 * 3600.0).Ticks() - DateTime(1970, 1, 1).Ticks()) /
            DateTime::TicksPerMillisecond;
        // The captured value does not move, so the date cannot roll over however many frames a
        // test steps.
        QKTimeUtils::SetSources([millis] { return millis; }, {});
        // The answer is dropped: the call is made to take the day change now, so it has to follow
        // the new sources.
        TimeManager::Instance().IsNewDay();
        GameService::Instance().CurDailyTime = QKTimeUtils::CurrentNetTime();
    }
    void Finish(int year, int month, int from, int to) {
        // Appends without looking for duplicates, so a test gives each day once. A range whose
        // start is above its end adds nothing.
        auto& list = PlayerService::Instance().Data.DailyList;
        for (int d = from; d <= to; ++d) list.push_back(Key(year, month, d));
        PlayerService::Instance().Save();
    }
    // Every daily picture of the cycle in the cache, as downloaded today.
    void InstallDailyPictures() {
        // The list comes from the same folder the updater copies from, so the names in it match
        // the files there.
        std::ifstream in(testing::ServerFolder() / framework::VersionList::kFileName);
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto list = framework::VersionList::Parse(text.str(), "versionlist.json", error);
        // A failed assertion leaves only this helper, so callers ask HasFatalFailure before they
        // go on to play.
        ASSERT_TRUE(list) << error;
        auto& resources = GameEntry::Resource();
        // Mode, version list and updater are all set before any group is requested: the updater
        // asks the resources for a group's files and looks each one up in the version list while
        // copying.
        resources.SetPackageMode(false);
        resources.SetVersionList(*list);
        m_Control = std::make_shared<CopyingUpdater::Control>();
        resources.SetResourceUpdater(std::make_unique<CopyingUpdater>(m_Control));
        std::vector<std::string> groups;
        // One atlas group for each day of the cycle; day 0 is DailyStartTime itself.
        for (int d = 0; d < GameService::DailyNum; ++d)
            groups.push_back(
                GameService::GetDailyAtlasName(GameService::DailyStartTime.AddDays(d)));
        // Steps the app while the updater finishes one group per frame, with a frame limit that
        // grows with the number of groups.
        testing::InstallGroups(App(), *m_Control, groups);
    }
    HomeForm& OpenDailyPage() {
        // Chosen before going home, so that the home form comes up on the daily page.
        GameService::Instance().curHomeNode = HomeNode::Daily;
        GameService::Instance().BackToHome();
        auto& home = WaitFor<HomeForm>(UIFormId::HomeForm);
        // The form can be open before its calendar exists. The wait is bounded, so a calendar that
        // never comes shows up as a failed check in the test and not as a hang.
        for (int i = 0; i < kFormFrames && home.DailyPage().CurCalendarNode() == nullptr; ++i)
            App().Step();
        App().StepSeconds(0.5f);
        return home;
    }
    // Taps and then steps 0.6 s, so that a page change or a form has come to rest before the
    // caller looks at it.
    void TapButton(engine::Button* button, const std::string& what) {
        ASSERT_NE(button, nullptr) << what;
        TapNode(&button->GetNode(), what);
        App().StepSeconds(0.6f);
    }
    // A button counts as enabled only if it takes taps and also looks it: a CanvasGroup at half
    // opacity or less means disabled, and no CanvasGroup means fully visible.
    static bool Enabled(engine::Button* button) {
        auto* group = button->GetNode().GetComponent<engine::CanvasGroup>();
        return button->IsInteractable() && (group == nullptr || group->Alpha() > 0.5f);
    }
    // Runs the autoplay's daily calendar for `days` days to its end.
    Autoplay& RunDaily(int days) {
        m_Autoplay = std::make_unique<Autoplay>(App(), 0, 1);
        m_Autoplay->PlayDailyDays(days);
        // The cap ends a run that never finishes, so callers check Finished() before they trust
        // the other results.
        for (int i = 0; i < 400000 && !m_Autoplay->Finished(); ++i) App().Step();
        return *m_Autoplay;
    }

    // Shared with the updater, which the resource component owns; the test side keeps its own hold
    // on the counters.
    std::shared_ptr<CopyingUpdater::Control> m_Control;
    std::unique_ptr<Autoplay> m_Autoplay;
};

TEST_F(DailyCalendarTest, MonthPagesTodayTomorrowBlanksAndTheMonthLimits) {
    SetToday(DateTime(2024, 6, 15));
    HomeForm& home = OpenDailyPage();
    HomeDailyPage& page = home.DailyPage();
    // September 2023 to June 2024 is four months plus six. The current month is the last page,
    // index 9, at the far end of the pager.
    ASSERT_EQ(page.MonthCount(), 10);
    EXPECT_EQ(page.CurCalendarIndex(), 9);
    EXPECT_FLOAT_EQ(page.PagerPosition(), 1.0f);
    CalendarNode* june = page.CurCalendarNode();
    ASSERT_NE(june, nullptr);
    // 1 June 2024 is a Saturday: six blanks, then thirty days.
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(june->Cell(i)->IsBlank()) << i;
    EXPECT_EQ(june->Cell(6)->Date(), DateTime(2024, 6, 1));
    // Six blanks put day n in cell n + 5, so the 30th is in cell 35 and cell 36 is blank again.
    EXPECT_EQ(june->Cell(35)->Date(), DateTime(2024, 6, 30));
    EXPECT_TRUE(june->Cell(36)->IsBlank());
    // Today is selected and playable; tomorrow is greyed and takes no tap.
    DayItem* today = page.CurSelectDayItem();
    ASSERT_NE(today, nullptr);
    EXPECT_EQ(today->Date(), DateTime(2024, 6, 15));
    EXPECT_TRUE(today->Playable());
    DayItem* tomorrow = june->CellOf(DateTime(2024, 6, 16));
    EXPECT_FALSE(tomorrow->Playable());
    EXPECT_FALSE(tomorrow->Button()->IsInteractable());
    engine::Color grey;
    engine::Color::FromHex(DayItem::FutureColor, grey);
    EXPECT_EQ(tomorrow->DayName->GetColor(), grey);
    TapNode(&tomorrow->GetNode(), "tomorrow");
    App().StepSeconds(0.3f);
    // The tap on tomorrow must leave today selected.
    EXPECT_EQ(page.CurSelectDayItem(), today);
    EXPECT_FALSE(Enabled(page.NextMonthBtn()));
    EXPECT_TRUE(Enabled(page.PrevMonthBtn()));
    Shot("daily_page_june_2024");

    // Three months back: March 2024 starts on a Friday and its 31st fills the sixth row;
    // a past month selects its last day.
    for (int k = 0; k < 3; ++k) TapButton(page.PrevMonthBtn(), "previous month");
    CalendarNode* march = page.CurCalendarNode();
    // Three pages back from index 9. The steps of 0.6 s inside TapButton keep one tap from landing
    // during the last page change.
    ASSERT_EQ(page.CurCalendarIndex(), 6);
    EXPECT_EQ(march->Cell(5)->Date(), DateTime(2024, 3, 1));
    EXPECT_EQ(march->Cell(35)->Date(), DateTime(2024, 3, 31));
    EXPECT_EQ(march->FinishNum->GetText(), "0/31");
    EXPECT_EQ(page.CurSelectDayItem()->Date(), DateTime(2024, 3, 31));
    EXPECT_TRUE(Enabled(page.NextMonthBtn()));

    // Back to the first month: no month before it.
    for (int k = 0; k < 6; ++k) TapButton(page.PrevMonthBtn(), "previous month");
    EXPECT_EQ(page.CurCalendarIndex(), 0);
    // Compared with a tolerance, since the pager has travelled here and need not stop on an exact
    // zero.
    EXPECT_NEAR(page.PagerPosition(), 0.0f, 1e-4f);
    EXPECT_FALSE(Enabled(page.PrevMonthBtn()));
    EXPECT_TRUE(Enabled(page.NextMonthBtn()));
    EXPECT_EQ(page.CurCalendarNode()->Date->GetText(),
              GameService::GetMonthName(9) + " 2023");
}

TEST_F(DailyCalendarTest, TheFirstMonthAloneSitsAtTheStartOfThePager) {
    SetToday(DateTime(2023, 9, 5));
    HomeDailyPage& page = OpenDailyPage().DailyPage();
    ASSERT_EQ(page.MonthCount(), 1);
    EXPECT_EQ(page.CurCalendarIndex(), 0);
    // With one month the first page is also the last, and a plain index / (count - 1) would be 0 /
    // 0. The expected place is the start, with both arrows off.
    EXPECT_FLOAT_EQ(page.PagerPosition(), 0.0f);
    EXPECT_FALSE(Enabled(page.PrevMonthBtn()));
    EXPECT_FALSE(Enabled(page.NextMonthBtn()));
    ASSERT_NE(page.CurSelectDayItem(), nullptr);
    EXPECT_EQ(page.CurSelectDayItem()->Date(), DateTime(2023, 9, 5));
}

TEST_F(DailyCalendarTest, AwardsListEveryYearNewestFirstWithEachMonthsProgress) {
    SetToday(DateTime(2025, 5, 10));
    Finish(2023, 9, 1, 30);
    // October has 31 days, so stopping at the 30th leaves it one day short, next to a complete
    // September.
    Finish(2023, 10, 1, 30);
    HomeForm& home = OpenDailyPage();
    TapButton(home.CupButton(), "cup button");
    auto& awards = WaitFor<AwardsForm>(UIFormId::AwardsForm);
    App().StepSeconds(0.5f);
    const auto& years = awards.Years();
    ASSERT_EQ(years.size(), 3u);
    struct Block {
        int year, cups, rows, firstShown;
    };
    // Cups stand three to a row, rounded up: 5 cups need 2 rows, 12 need 4 and 4 need 2. The
    // current year stops at May, and 2023 begins in September, which leaves four cups. The newest
    // month comes first in each year.
    for (std::size_t k = 0; k < 3; ++k) {
        const Block b = std::array<Block, 3>{Block{2025, 5, 2, 5}, Block{2024, 12, 4, 12},
                                             Block{2023, 4, 2, 12}}[k];
        SCOPED_TRACE(b.year);
        EXPECT_EQ(years[k]->Year(), b.year);
        EXPECT_EQ(years[k]->Cups().size(), static_cast<std::size_t>(b.cups));
        EXPECT_EQ(years[k]->RowCount(), b.rows);
        EXPECT_EQ(years[k]->Cups().front()->mMonth, b.firstShown);
    }
    // 2023: December, November, October (30 of 31 days), September (complete).
    const auto& cups2023 = years[2]->Cups();
    AwardItem* october = cups2023[2];
    AwardItem* september = cups2023[3];
    EXPECT_EQ(october->mMonth, 10);
    EXPECT_FALSE(october->Complete());
    EXPECT_EQ(october->FinishedDays(), 30);
    EXPECT_EQ(october->Days(), 31);
    // Grey marks an unfinished month: 30 of 31 days is not enough for the coloured cup.
    EXPECT_TRUE(october->CupIcon->IsGrey());
    EXPECT_TRUE(september->Complete());
    EXPECT_FALSE(september->CupIcon->IsGrey());
    EXPECT_EQ(september->Target->GetText(), "30/30");
    Shot("awards_three_years");
    awards.OnCloseClick();
    App().StepSeconds(0.6f);
    EXPECT_FALSE(IsOpen(UIFormId::AwardsForm));
    EXPECT_TRUE(Reported(StatisticsEvent::AwardsClose));
}

TEST_F(DailyCalendarTest, AutoplayPlaysTodayThenTheDaysBeforeAndEndsOnTheAwards) {
    SetToday(DateTime(2024, 2, 10));
    InstallDailyPictures();
    if (HasFatalFailure()) return;
    OpenDailyPage();
    Autoplay& run = RunDaily(3);
    ASSERT_TRUE(run.Finished());
    EXPECT_EQ(run.ExitCode(), 0);
    EXPECT_EQ(run.DaysWon(), 3);
    EXPECT_EQ(run.CupsCollected(), 0);
    // The list keeps the order of play, so it shows that the run starts today and walks backwards.
    EXPECT_EQ(PlayerService::Instance().Data.DailyList,
              (std::vector<std::string>{Key(2024, 2, 10), Key(2024, 2, 9), Key(2024, 2, 8)}));
    EXPECT_TRUE(IsOpen(UIFormId::AwardsForm));
    // The run ends with the awards on top; they are closed to look at the calendar below.
    UIExtension::CloseUIForm(UIFormId::AwardsForm);
    App().StepSeconds(0.6f);
    auto* home = Get<HomeForm>(UIFormId::HomeForm);
    ASSERT_NE(home, nullptr);
    CalendarNode* february = home->DailyPage().CurCalendarNode();
    ASSERT_NE(february, nullptr);
    for (int d = 1; d <= 10; ++d)
        EXPECT_EQ(february->CellOf(DateTime(2024, 2, d))->Finished(), d >= 8) << d;
    // 2024 is a leap year, hence 29 days.
    EXPECT_EQ(february->FinishNum->GetText(), "3/29");
    EXPECT_FALSE(home->CupRedDot()->ActiveSelf());
    Shot("daily_page_three_days");
}

TEST_F(DailyCalendarTest, TheLastDayOfAMonthLightsItsDaysAndWinsTheCup) {
    SetToday(DateTime(2023, 9, 30));
    // Leaves only the 30th open, so a single won day completes the month.
    Finish(2023, 9, 1, 29);
    InstallDailyPictures();
    if (HasFatalFailure()) return;
    OpenDailyPage();
    Autoplay& run = RunDaily(1);
    ASSERT_TRUE(run.Finished());
    EXPECT_EQ(run.ExitCode(), 0);
    EXPECT_EQ(run.CupsCollected(), 1);
    EXPECT_TRUE(Reported(StatisticsEvent::CupCollect));
    EXPECT_TRUE(PlayerService::Instance().IsFinishAllMonthDaily(2023, 9));
    auto* awards = Get<AwardsForm>(UIFormId::AwardsForm);
    ASSERT_NE(awards, nullptr);
    // September 2023 is the first month of the calendar, so there is one year with one cup.
    ASSERT_EQ(awards->Years().size(), 1u);
    const auto& cups = awards->Years()[0]->Cups();
    ASSERT_EQ(cups.size(), 1u);
    EXPECT_TRUE(cups[0]->Complete());
    EXPECT_EQ(cups[0]->Target->GetText(), "30/30");
    UIExtension::CloseUIForm(UIFormId::AwardsForm);
    App().StepSeconds(0.6f);
    CalendarNode* september = Get<HomeForm>(UIFormId::HomeForm)->DailyPage().CurCalendarNode();
    // White is the neutral tint: the cup is drawn in its own colours once the month is complete.
    EXPECT_EQ(september->CupIcon->GetColor(), engine::Color::White());
    EXPECT_EQ(september->FinishNum->GetText(), "30/30");
}

}  // namespace
}  // namespace game
