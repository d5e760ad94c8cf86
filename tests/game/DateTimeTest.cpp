/*
 * Pins the calendar type's behaviour: fields to ticks and back, date arithmetic across month and
 * year ends, and the text form. Parsing must accept exactly what ToString writes, with or without
 * milliseconds, and give no value for other text.
 */
#include <gtest/gtest.h>

#include "game/util/DateTime.h"

namespace game {
namespace {

TEST(DateTime, UnixEpochAndFieldsRoundTrip) {
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    struct Case {
        int y, mo, d, h, mi, s, ms;
    };
    // The cases include a leap day at its last millisecond and the first day of year 1.
    for (const Case c : {Case{2024, 2, 29, 23, 59, 59, 999}, Case{2023, 9, 1, 0, 0, 0, 0},
                         Case{1, 1, 1, 0, 0, 0, 0}, Case{2100, 12, 31, 12, 30, 15, 5}}) {
        const DateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms);
        EXPECT_EQ(t.Year(), c.y);
        EXPECT_EQ(t.Month(), c.mo);
        EXPECT_EQ(t.Day(), c.d);
        EXPECT_EQ(t.Hour(), c.h);
        EXPECT_EQ(t.Minute(), c.mi);
        EXPECT_EQ(t.Second(), c.s);
        EXPECT_EQ(t.Millisecond(), c.ms);
    }
}

TEST(DateTime, CalendarArithmetic) {
    EXPECT_EQ(DateTime(2023, 12, 31).AddDays(1), DateTime(2024, 1, 1));
    // The day is clamped to the length of the target month, so 31 January plus one month is 29
    // February in a leap year.
    EXPECT_EQ(DateTime(2024, 1, 31).AddMonths(1), DateTime(2024, 2, 29));
    EXPECT_EQ(DateTime(2024, 3, 15).AddMonths(-3), DateTime(2023, 12, 15));
    EXPECT_EQ(DateTime::DaysInMonth(2023, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2000, 2), 29);
    // Century years are leap years only when divisible by 400, so 2000 has the extra day and 1900
    // does not.
    EXPECT_EQ(DateTime::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DateTime(2023, 9, 1).DayOfWeek(), 5);  // a Friday
    EXPECT_EQ(DateTime(1970, 1, 1).DayOfWeek(), 4);  // a Thursday
}

TEST(DateTime, FormatsAndParsesTheStoredForm) {
    const DateTime t(2023, 9, 7, 8, 5, 3, 42);
    EXPECT_EQ(t.ToString(), "2023-09-07 08:05:03");
    EXPECT_EQ(t.ToString(true), "2023-09-07 08:05:03 042");
    EXPECT_EQ(t.Format("yyyyMMdd"), "20230907");
    EXPECT_EQ(t.Format("yyyy-M-d"), "2023-9-7");
    EXPECT_EQ(DateTime::ParseExact("2023-09-07 08:05:03"), DateTime(2023, 9, 7, 8, 5, 3));
    EXPECT_EQ(DateTime::ParseExact("2023-09-07 08:05:03 042"), t);
    for (const char* bad : {"", "2023-9-7 08:05:03", "07/09/2023 08:05:03", "2023-02-30 00:00:00",
                            "2023-09-07T08:05:03", "2023-09-07 24:00:00", "abcd-ef-gh ij:kl:mn"}) {
        EXPECT_FALSE(DateTime::ParseExact(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace game
