#pragma once

#include "platform/core/clock.h"

namespace orvane::service {

// The seven fields of "Set Time / Date" as the technician steps them: the hour in 12-hour form
// with AM or PM.
struct ClockFields {
    int month = 1;  // 1 = January
    int date = 1;   // 1..31, whatever the month
    int year = 2000;
    int day_of_week = 0;  // 0 = Sunday
    int hour = 12;        // 1..12
    int minute = 0;
    bool pm = false;

    friend bool operator==(const ClockFields&, const ClockFields&) = default;
};

inline constexpr int kFirstYear = 2000;
inline constexpr int kLastYear = 2050;

// 0 is 12 AM, 1..11 AM, 12 PM, 13..23 the hour less 12 PM.
ClockFields clock_fields(const LocalTime& time);
// 12 AM is 0, other AM hours as they are; 12 PM is 12, other PM hours plus 12.
int hour_24(int hour_12, bool pm);
// The fields as a time, with the seconds and milliseconds that were read at opening.
LocalTime local_time(const ClockFields& fields, int second, int millisecond);

// One UP (+1) or DOWN (-1) step within low..high: past high comes low, below low comes high. A
// value the clock held outside the range comes in at low going up, at high going down.
int step_wrapped(int value, int step, int low, int high);

// Whether the date is one the calendar has (31 February is not).
bool date_exists(const ClockFields& fields);

}  // namespace orvane::service
