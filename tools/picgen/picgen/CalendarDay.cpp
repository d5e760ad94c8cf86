/*
 * Converts between civil dates and day counts with years that start in March, so the leap day
 * comes last in its year; FromSerial undoes Serial.
 */
#include "picgen/CalendarDay.h"

namespace picgen {

// Civil-calendar conversions after the well-known era-based formulation.
long CalendarDay::Serial() const {
    long y = year - (month <= 2 ? 1 : 0);
    long era = (y >= 0 ? y : y - 399) / 400;
    long yoe = y - era * 400;
    long mp = (month + 9) % 12;
    long doy = (153 * mp + 2) / 5 + day - 1;
    long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 1970-01-01 gives y 1969, era 4, doy 306 and doe 135080, so 584388 + 135080 - 719468 is 0.
    return era * 146097 + doe - 719468;
}

CalendarDay CalendarDay::FromSerial(long days) {
    days += 719468;
    long era = (days >= 0 ? days : days - 146096) / 146097;
    long doe = days - era * 146097;
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long mp = (5 * doy + 2) / 153;
    CalendarDay d;
    d.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    d.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    d.year = static_cast<int>(yoe + era * 400 + (d.month <= 2 ? 1 : 0));
    return d;
}

}  // namespace picgen
