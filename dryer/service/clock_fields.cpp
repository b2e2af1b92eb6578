/*
 * Converts between the clock's 24-hour time and the dialog's 12-hour fields, and holds the rules
 * for stepping a field and checking a date.
 */
#include "dryer/service/clock_fields.h"

#include <chrono>

namespace orvane::service {

ClockFields clock_fields(const LocalTime& t) {
    ClockFields f;
    f.month = t.month;
    f.date = t.day;
    f.year = t.year;
    f.day_of_week = t.day_of_week;
    f.pm = t.hour >= 12;
    // Hours 0 and 12 both leave remainder 0 and show as 12; pm tells them apart. 18 gives 6.
    f.hour = t.hour % 12 == 0 ? 12 : t.hour % 12;
    f.minute = t.minute;
    return f;
}

int hour_24(int hour_12, bool pm) {
    if (hour_12 == 12) return pm ? 12 : 0;
    return pm ? hour_12 + 12 : hour_12;
}

LocalTime local_time(const ClockFields& f, int second, int millisecond) {
    LocalTime t;
    t.year = f.year;
    t.month = f.month;
    t.day = f.date;
    t.day_of_week = f.day_of_week;
    t.hour = hour_24(f.hour, f.pm);
    t.minute = f.minute;
    t.second = second;
    t.millisecond = millisecond;
    return t;
}

int step_wrapped(int value, int step, int low, int high) {
    const int next = value + step;
    if (next >= low && next <= high) return next;
    return step > 0 ? low : high;
}

bool date_exists(const ClockFields& f) {
    using namespace std::chrono;
    // Tested before the casts, where a negative number would become a large unsigned one. Leap
    // years and month lengths are left to ok().
    if (f.month < 1 || f.month > 12 || f.date < 1 || f.date > 31) return false;
    return year_month_day{year{f.year}, month{static_cast<unsigned>(f.month)},
                          day{static_cast<unsigned>(f.date)}}
        .ok();
}

}  // namespace orvane::service
