#pragma once

namespace picgen {

// A calendar date with the day arithmetic the daily cycle needs.
struct CalendarDay {
    int year = 2023;
    int month = 9;
    int day = 1;

    // Days since 1970-01-01.
    long Serial() const;
    static CalendarDay FromSerial(long days);
    CalendarDay Plus(long days) const { return FromSerial(Serial() + days); }
};

}  // namespace picgen
