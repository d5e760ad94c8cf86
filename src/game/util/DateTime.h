#pragma once
// A calendar date and time without a time zone, counted in 100 ns ticks from
// 0001-01-01 00:00:00 (the proleptic Gregorian calendar). The game clock hands out values
// of this type already shifted to UTC+8 wall time, so every day comparison is plain
// field arithmetic.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class DateTime {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = 864'000'000'000;
    // Ticks of 1970-01-01 00:00:00 on this scale.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    constexpr explicit DateTime(std::int64_t ticks) : m_Ticks(ticks) {}
    // From calendar fields; out-of-range fields are clamped to a valid date.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             int millisecond = 0);

    constexpr std::int64_t Ticks() const { return m_Ticks; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    // 0 Sunday … 6 Saturday.
    int DayOfWeek() const;
    DateTime Date() const { return DateTime(m_Ticks - m_Ticks % TicksPerDay); }

    DateTime AddTicks(std::int64_t ticks) const { return DateTime(m_Ticks + ticks); }
    DateTime AddMilliseconds(std::int64_t ms) const { return AddTicks(ms * TicksPerMillisecond); }
    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(int days) const { return AddTicks(static_cast<std::int64_t>(days) * TicksPerDay); }
    // Same day of month where possible, clamped to the month's last day.
    DateTime AddMonths(int months) const;

    static int DaysInMonth(int year, int month);
    static bool IsLeapYear(int year);

    // "yyyy-MM-dd HH:mm:ss" and, with millis, "yyyy-MM-dd HH:mm:ss fff"; invariant digits.
    std::string ToString(bool withMillis = false) const;
    // Any format built from yyyy, MM, M, dd, d, HH, H, mm, ss, fff and literal characters.
    std::string Format(std::string_view pattern) const;

    // Parses exactly "yyyy-MM-dd HH:mm:ss" (an optional " fff" tail is accepted); nothing
    // else, whatever the locale.
    static std::optional<DateTime> ParseExact(std::string_view text);

    constexpr auto operator<=>(const DateTime&) const = default;

private:
    std::int64_t m_Ticks = 0;
};

}  // namespace game
