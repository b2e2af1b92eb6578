// The clock dialog's rules: 12-hour fields both ways, the wrap of each field, dates that do
// not exist.
#include "dryer/service/clock_fields.h"

#include <gtest/gtest.h>

namespace orvane::service {
namespace {

// The rows sit on the edges where AM and PM change and on both twelves, where a plain remainder or
// a plain plus 12 goes wrong. Each row is checked in both directions.
TEST(ClockFields, TwelveHourFormBothWays) {
    const struct {
        int hour_24;
        int hour_12;
        bool pm;
    } rows[] = {
        {0, 12, false}, {1, 1, false}, {11, 11, false}, {12, 12, true},
        {13, 1, true},  {18, 6, true}, {23, 11, true},
    };
    for (const auto& r : rows) {
        // Names the hour in any failure inside the loop.
        SCOPED_TRACE(r.hour_24);
        LocalTime t{2009, 5, 21, 4, r.hour_24, 30, 0, 0};
        const ClockFields f = clock_fields(t);
        EXPECT_EQ(f.hour, r.hour_12);
        EXPECT_EQ(f.pm, r.pm);
        EXPECT_EQ(hour_24(r.hour_12, r.pm), r.hour_24);
    }
}

TEST(ClockFields, HalfPastMidnightRoundTrip) {
    // The dialog has no fields for the 17 seconds and 250 milliseconds, so they must be handed to
    // local_time separately to get an equal time back.
    const LocalTime opened{2009, 5, 21, 4, 0, 30, 17, 250};
    const ClockFields f = clock_fields(opened);
    EXPECT_EQ(f, (ClockFields{5, 21, 2009, 4, 12, 30, false}));
    // Accepting unchanged gives 00:30 again, with the seconds read at opening.
    EXPECT_EQ(local_time(f, opened.second, opened.millisecond), opened);
}

// The step is added first and the result then checked against the range. From 2061 down gives
// 2060, still too high, so the result is the top, 2050. From 1999 up gives 2000, which is in range
// and returned as it is.
TEST(ClockFields, EachStepWraps) {
    const struct {
        const char* what;
        int value, step, low, high, expected;
    } rows[] = {
        {"month up from December", 12, +1, 1, 12, 1},
        {"month down from January", 1, -1, 1, 12, 12},
        {"date up from 31", 31, +1, 1, 31, 1},
        {"date down from 1", 1, -1, 1, 31, 31},
        {"year up from 2050", 2050, +1, kFirstYear, kLastYear, 2000},
        {"year down from 2000", 2000, -1, kFirstYear, kLastYear, 2050},
        {"year up in the range", 2024, +1, kFirstYear, kLastYear, 2025},
        {"a clock year past the range, down", 2061, -1, kFirstYear, kLastYear, 2050},
        {"a clock year past the range, up", 2061, +1, kFirstYear, kLastYear, 2000},
        {"a clock year before the range, up", 1999, +1, kFirstYear, kLastYear, 2000},
        {"a clock year before the range, down", 1980, -1, kFirstYear, kLastYear, 2050},
        {"weekday up from Saturday", 6, +1, 0, 6, 0},
        {"weekday down from Sunday", 0, -1, 0, 6, 6},
        {"hour up from 12", 12, +1, 1, 12, 1},
        {"hour down from 1", 1, -1, 1, 12, 12},
        {"minute up from 59", 59, +1, 0, 59, 0},
        {"minute down from 0", 0, -1, 0, 59, 59},
        {"bin up from 99", 99, +1, 0, 99, 0},
        {"bin down from 0", 0, -1, 0, 99, 99},
        {"bin past the range, up", 150, +1, 0, 99, 0},
        {"bin past the range, down", 150, -1, 0, 99, 99},
    };
    for (const auto& r : rows)
        EXPECT_EQ(step_wrapped(r.value, r.step, r.low, r.high), r.expected) << r.what;
}

// 2009 is a common year, 2024 a leap year, and 2000 a leap year because it divides by 400. Months
// 0 and 13 and days 0 and 32 lie outside the plain ranges.
TEST(ClockFields, DatesThatDoNotExist) {
    const struct {
        int year, month, date;
        bool exists;
    } rows[] = {
        {2009, 2, 31, false}, {2009, 2, 29, false}, {2024, 2, 29, true}, {2000, 2, 29, true},
        {2009, 4, 31, false}, {2009, 12, 31, true}, {2009, 1, 1, true},  {2009, 6, 30, true},
        {2009, 0, 1, false},  {2009, 13, 1, false}, {2009, 5, 0, false}, {2009, 5, 32, false},
    };
    for (const auto& r : rows) {
        // The weekday keeps its default, which need not match the date: date_exists does not look
        // at it.
        ClockFields f;
        f.year = r.year;
        f.month = r.month;
        f.date = r.date;
        EXPECT_EQ(date_exists(f), r.exists) << r.year << "-" << r.month << "-" << r.date;
    }
}

}  // namespace
}  // namespace orvane::service
