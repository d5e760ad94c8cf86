/*
 * Keeps a moment as one count of ticks from the start of 0001-01-01 and derives every calendar
 * field from it. The constructor turns a date into a day number and adds the time of day, and the
 * getters and Format go the opposite way. Division rounds down throughout, so the day and the time
 * of day also agree for negative ticks. The constructor pulls bad fields into range, whereas
 * ParseExact rejects them.
 */
#include "game/util/DateTime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {
namespace {

// Days from 0001-01-01 to the given civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(int y, int m, int d) {
    // Shift to a year that starts in March so the leap day is the last day of the year.
    y -= m <= 2 ? 1 : 0;
    // An era is 400 years, or 146097 days, after which the calendar repeats. The adjustment makes
    // negative years round down.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Day of the year counted from 1 March as 0. For 1 January the month term is 10, giving (1530
    // + 2) / 5 = 306.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day number of 1970-01-01 from 0000-03-01; 719162 days lie between
    // 0001-01-01 and 1970-01-01.
    return era * 146097 + doe - 719468 + 719162;
}

struct Civil {
    int y;
    int m;
    int d;
};

Civil CivilFromDays(std::int64_t days) {
    std::int64_t z = days - 719162 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. The last day of an era, 146096, becomes
    // 146096 - 100 + 4 - 1 = 145999 and so year 399, not 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = yoe + era * 400;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month counted from March as 0. Day 306 gives 1532 / 153 = 10, which the lines below turn
    // into 1 January.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp + (mp < 10 ? 3 : -9);
    // January and February close the March-based year, so they belong to the next civil year.
    return {static_cast<int>(y + (m <= 2 ? 1 : 0)), static_cast<int>(m), static_cast<int>(d)};
}

// Rounds towards negative infinity where C++ division rounds towards zero: -1 / 10 gives -1 here,
// not 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// The result lies between 0 and TicksPerDay - 1, even for negative ticks.
std::int64_t TimeOfDay(std::int64_t ticks) {
    return ticks - FloorDiv(ticks, DateTime::TicksPerDay) * DateTime::TicksPerDay;
}

// Accepts digits only, with no sign or space, and leaves `out` untouched on failure.
bool ReadDigits(std::string_view text, std::size_t pos, std::size_t count, int& out) {
    if (pos + count > text.size()) return false;
    int v = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

}  // namespace

bool DateTime::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    year = std::clamp(year, 1, 9999);
    month = std::clamp(month, 1, 12);
    // Has to follow the clamping of year and month, which decide the limit: 31 February 2023
    // becomes the 28th.
    day = std::clamp(day, 1, DaysInMonth(year, month));
    const std::int64_t days = DaysFromCivil(year, month, day);
    const std::int64_t secs = static_cast<std::int64_t>(std::clamp(hour, 0, 23)) * 3600 +
                              std::clamp(minute, 0, 59) * 60 + std::clamp(second, 0, 59);
    m_Ticks = days * TicksPerDay + secs * TicksPerSecond +
              static_cast<std::int64_t>(std::clamp(millisecond, 0, 999)) * TicksPerMillisecond;
}

int DateTime::Year() const { return CivilFromDays(FloorDiv(m_Ticks, TicksPerDay)).y; }
int DateTime::Month() const { return CivilFromDays(FloorDiv(m_Ticks, TicksPerDay)).m; }
int DateTime::Day() const { return CivilFromDays(FloorDiv(m_Ticks, TicksPerDay)).d; }
int DateTime::Hour() const { return static_cast<int>(TimeOfDay(m_Ticks) / (3600 * TicksPerSecond)); }
int DateTime::Minute() const { return static_cast<int>(TimeOfDay(m_Ticks) / (60 * TicksPerSecond) % 60); }
int DateTime::Second() const { return static_cast<int>(TimeOfDay(m_Ticks) / TicksPerSecond % 60); }
int DateTime::Millisecond() const {
    return static_cast<int>(TimeOfDay(m_Ticks) / TicksPerMillisecond % 1000);
}

int DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    const std::int64_t days = FloorDiv(m_Ticks, TicksPerDay);
    // Sunday is 0, so day 0 gives 1. Adding 7 keeps the remainder positive for negative day
    // numbers.
    return static_cast<int>(((days % 7) + 7 + 1) % 7);
}

DateTime DateTime::AddSeconds(double seconds) const {
    // The cast cuts off any fraction of a tick, towards zero.
    return AddTicks(static_cast<std::int64_t>(seconds * static_cast<double>(TicksPerSecond)));
}

// Counts in whole months and shortens the day where needed: 2024-01-31 plus one month is 24289
// months, so February 2024, day 29. The time of day is added back in ticks, which keeps parts
// below a millisecond.
DateTime DateTime::AddMonths(int months) const {
    const std::int64_t total = static_cast<std::int64_t>(Year()) * 12 + (Month() - 1) + months;
    const int year = static_cast<int>(FloorDiv(total, 12));
    const int month = static_cast<int>(total - FloorDiv(total, 12) * 12) + 1;
    const int day = std::min(Day(), DaysInMonth(year, month));
    return DateTime(year, month, day).AddTicks(TimeOfDay(m_Ticks));
}

std::string DateTime::ToString(bool withMillis) const {
    return Format(withMillis ? "yyyy-MM-dd HH:mm:ss fff" : "yyyy-MM-dd HH:mm:ss");
}

// Handles each run of equal characters as one field. The widths are minimums, so "yy" still prints
// 2024 in full, "M" prints March as 3 and "MM" as 03. Any run of "f" gives three digits, and other
// characters are copied.
std::string DateTime::Format(std::string_view pattern) const {
    const Civil c = CivilFromDays(FloorDiv(m_Ticks, TicksPerDay));
    std::string out;
    char buf[16];
    auto put = [&](int value, int width) {
        std::snprintf(buf, sizeof buf, "%0*d", width, value);
        out += buf;
    };
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char ch = pattern[i];
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == ch) ++run;
        switch (ch) {
            case 'y': put(c.y, static_cast<int>(std::max<std::size_t>(run, 1))); break;
            case 'M': put(c.m, run >= 2 ? 2 : 1); break;
            case 'd': put(c.d, run >= 2 ? 2 : 1); break;
            case 'H': put(Hour(), run >= 2 ? 2 : 1); break;
            case 'm': put(Minute(), run >= 2 ? 2 : 1); break;
            case 's': put(Second(), run >= 2 ? 2 : 1); break;
            case 'f': put(Millisecond(), 3); break;
            default: out.append(run, ch); break;
        }
        i += run;
    }
    return out;
}

std::optional<DateTime> DateTime::ParseExact(std::string_view text) {
    // yyyy-MM-dd HH:mm:ss
    if (text.size() != 19 && text.size() != 23) return std::nullopt;
    int y, mo, d, h, mi, s, ms = 0;
    if (!ReadDigits(text, 0, 4, y) || text[4] != '-' || !ReadDigits(text, 5, 2, mo) ||
        text[7] != '-' || !ReadDigits(text, 8, 2, d) || text[10] != ' ' ||
        !ReadDigits(text, 11, 2, h) || text[13] != ':' || !ReadDigits(text, 14, 2, mi) ||
        text[16] != ':' || !ReadDigits(text, 17, 2, s)) {
        return std::nullopt;
    }
    // The longer form adds a space and three digits of milliseconds. In the shorter one `ms` stays
    // 0.
    if (text.size() == 23 && (text[19] != ' ' || !ReadDigits(text, 20, 3, ms))) return std::nullopt;
    // Needed because the constructor would quietly turn 30 February into the 28th or 29th. The
    // month is tested before DaysInMonth uses it.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 || s > 59) {
        return std::nullopt;
    }
    return DateTime(y, mo, d, h, mi, s, ms);
}

}  // namespace game
