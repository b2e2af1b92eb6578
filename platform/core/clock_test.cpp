/*
 * Checks the picture formatters, the file-time conversion and both clocks. The formatters and
 * conversions run through tables of fixed inputs, where SCOPED_TRACE tells which row failed. The
 * fake clock stands still and is compared exactly; the real one runs on between two reads, so its
 * tests accept less than 60 seconds of difference. Only the last test asks for the machine's clock
 * to be set, and it does so on a thread that has first given up the right to do it.
 */
#include "platform/core/clock.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <cstdint>
#include <string>
#include <thread>

namespace orvane {
namespace {

using std::chrono::milliseconds;

// Thursday 21 May 2009, 14:03:22.045: an afternoon time whose fields all differ.
constexpr LocalTime kMay21{2009, 5, 21, 4, 14, 3, 22, 45};

// The date and the 45 milliseconds stay those of kMay21: at(0, 5, 9) is 00:05:09.045 on 21 May
// 2009.
LocalTime at(int hour, int minute, int second) {
    LocalTime t = kMay21;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return t;
}

// File times count 100-ns steps, so ten million of them make a second.
constexpr std::int64_t kTicksPerSecond = 10'000'000;

// Positive when to is the later time. Both values are made signed before subtracting, since the
// unsigned difference would wrap when to is earlier. The division drops fractions toward zero, so
// 0.9 s either way counts as 0.
std::int64_t seconds_between(const LocalTime& from, const LocalTime& to) {
    return (static_cast<std::int64_t>(to_file_time(to)) -
            static_cast<std::int64_t>(to_file_time(from))) /
           kTicksPerSecond;
}

// Reads the time through the C library, independently of RealClock, to have something to compare
// it with. tm counts years from 1900 and months from 0, hence the additions; its weekday already
// starts at 0 for Sunday. Milliseconds are left at 0, so the result may lie up to a second behind.
LocalTime host_local_time() {
    const time_t now = time(nullptr);
    tm parts{};
    localtime_r(&now, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_wday,
            parts.tm_hour,        parts.tm_min,     parts.tm_sec,  0};
}

// Besides the plain pictures, the rows fix the edge cases: a run longer than four letters acts
// like four, yyy gives the full year, y drops the leading zero of the two-digit year (2009 gives
// 9, 2010 gives 0), an unclosed quote runs to the end, and time letters are copied as they are.
TEST(FormatDate, Pictures) {
    const struct {
        LocalTime time;
        const char* picture;
        const char* text;
    } cases[] = {
        {kMay21, "yy'_'MM'_'dd'_'", "09_05_21_"},
        {kMay21, "MMM dd',' yyy", "May 21, 2009"},
        {kMay21, "dddd  MMM dd',' yyy", "Thursday  May 21, 2009"},
        {kMay21, "ddd, MMMM d yyyy", "Thu, May 21 2009"},
        {kMay21, "d/M/y", "21/5/9"},
        {kMay21, "ddddd MMMMM yyyyy", "Thursday May 2009"},
        {kMay21, "'dd MM yy' dd", "dd MM yy 21"},
        {kMay21, "'It''s' dd", "It's 21"},
        {kMay21, "''dd''", "'21'"},
        {kMay21, "dd 'open", "21 open"},
        {kMay21, "hh:mm tt", "hh:mm tt"},
        {kMay21, "", ""},
        {{2010, 1, 5, 2, 0, 0, 0, 0}, "dd.MM.yy d.M.y", "05.01.10 5.1.0"},
        {{2010, 1, 5, 2, 0, 0, 0, 0}, "dddd ddd MMMM MMM", "Tuesday Tue January Jan"},
        {{2024, 2, 29, 4, 0, 0, 0, 0}, "dddd MMMM d yyyy", "Thursday February 29 2024"},
        {{2003, 9, 7, 0, 0, 0, 0, 0}, "dddd MMMM", "Sunday September"},
        // The weekday follows from the date, whatever the field says.
        {{2009, 5, 21, 0, 0, 0, 0, 0}, "ddd", "Thu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        EXPECT_EQ(format_date(c.time, c.picture), c.text);
    }
}

// The 12-hour rows pin both ends of the half days: hour 0 shows as 12 AM and hour 12 as 12 PM,
// while HH keeps 00. Runs of three letters act like two, and date letters are copied.
TEST(FormatTime, Pictures) {
    const struct {
        LocalTime time;
        const char* picture;
        const char* text;
    } cases[] = {
        {kMay21, "HH'_'mm'_'ss", "14_03_22"},
        {kMay21, "h':'mm tt", "2:03 PM"},
        {kMay21, "h':'mm':'ss tt", "2:03:22 PM"},
        {kMay21, "hh:mm:ss t", "02:03:22 P"},
        {kMay21, "H:m:s", "14:3:22"},
        {kMay21, "HHH mmm sss", "14 03 22"},
        {kMay21, "'h:mm' h", "h:mm 2"},
        {kMay21, "dd/MM/yy", "dd/MM/yy"},
        {at(0, 5, 9), "h':'mm tt", "12:05 AM"},
        {at(0, 5, 9), "HH:mm h:m:s t", "00:05 12:5:9 A"},
        {at(1, 0, 0), "h':'mm tt", "1:00 AM"},
        {at(11, 59, 59), "hh:mm:ss tt", "11:59:59 AM"},
        {at(12, 0, 0), "h':'mm tt", "12:00 PM"},
        {at(23, 59, 59), "h':'mm':'ss tt", "11:59:59 PM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        EXPECT_EQ(format_time(c.time, c.picture), c.text);
    }
}

// Each pair is checked in both directions. 1970 lies 11,644,473,600 seconds after 1601, which
// times ten million gives the value in its row; the 45 ms of kMay21 are the 450,000 steps at the
// end of its value.
TEST(FileTime, KnownValues) {
    const struct {
        LocalTime time;
        std::uint64_t file_time;
    } cases[] = {
        {{1601, 1, 1, 1, 0, 0, 0, 0}, 0},
        {{1970, 1, 1, 4, 0, 0, 0, 0}, 116444736000000000},
        {{2000, 1, 1, 6, 0, 0, 0, 0}, 125911584000000000},
        {kMay21, 128873882020450000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file_time);
        EXPECT_EQ(to_file_time(c.time), c.file_time);
        EXPECT_EQ(from_file_time(c.file_time), c.time);
    }
}

TEST(FileTime, RoundTripFillsTheWeekday) {
    const LocalTime cases[] = {
        {2024, 2, 29, 4, 23, 59, 59, 999},   {2009, 12, 31, 4, 0, 0, 0, 1},
        {2010, 1, 1, 5, 12, 30, 0, 500},     {2100, 3, 1, 1, 6, 7, 8, 9},
        {30827, 12, 31, 5, 23, 59, 59, 999},
    };
    for (const LocalTime& t : cases) {
        SCOPED_TRACE(format_date(t, "yyyy-MM-dd"));
        LocalTime no_weekday = t;
        // No case falls on a Sunday, so 0 is wrong for each of them and the result can match only
        // if the weekday is worked out from the date.
        no_weekday.day_of_week = 0;
        EXPECT_EQ(from_file_time(to_file_time(no_weekday)), t);
    }
}

// Excess carries upward: 31 February 2009 is three days past the 28th, so 3 March; month 13 is the
// next January; 24:60 is 25 hours, so 01:00 the next day. Below the start of 1601 the result stays
// at 0, even for a single millisecond, instead of wrapping to a huge unsigned value.
TEST(FileTime, FieldsBeyondTheirRangeCarryOver) {
    EXPECT_EQ(from_file_time(to_file_time({2009, 2, 31, 0, 0, 0, 0, 0})),
              (LocalTime{2009, 3, 3, 2, 0, 0, 0, 0}));
    EXPECT_EQ(from_file_time(to_file_time({2009, 13, 1, 0, 0, 0, 0, 0})),
              (LocalTime{2010, 1, 1, 5, 0, 0, 0, 0}));
    EXPECT_EQ(from_file_time(to_file_time({2009, 5, 21, 0, 24, 60, 0, 0})),
              (LocalTime{2009, 5, 22, 5, 1, 0, 0, 0}));
    EXPECT_EQ(to_file_time({1600, 12, 31, 0, 23, 59, 59, 999}), 0u);
    EXPECT_EQ(to_file_time({1601, 1, 1, 0, 0, 0, 0, -1}), 0u);
}

TEST(FakeClock, HoldsWhatItIsGivenAndAdvances) {
    FakeClock clock(kMay21);
    EXPECT_EQ(clock.now(), kMay21);

    // An impossible date is kept as handed over, so a test sees exactly what a dialog set.
    const LocalTime february31{2009, 2, 31, 3, 10, 30, 0, 0};
    EXPECT_TRUE(clock.set(february31));
    EXPECT_EQ(clock.now(), february31);

    clock.set({2009, 12, 31, 4, 23, 59, 59, 500});
    // 23:59:59.500 plus 1.5 s crosses the year's end to 00:00:01.000. The weekday must move with
    // the date, from 4 to 5, and back again when a negative step returns to the old year.
    clock.advance(milliseconds(1500));
    EXPECT_EQ(clock.now(), (LocalTime{2010, 1, 1, 5, 0, 0, 1, 0}));
    clock.advance(milliseconds(-2000));
    EXPECT_EQ(clock.now(), (LocalTime{2009, 12, 31, 4, 23, 59, 59, 0}));
}

TEST(RealClock, ReadsTheHostsLocalTime) {
    const RealClock clock;
    const LocalTime now = clock.now();
    EXPECT_LT(std::abs(seconds_between(host_local_time(), now)), 60);
    // Converting there and back normalises the fields, so equality shows that none was out of
    // range and that the weekday fits the date.
    EXPECT_EQ(from_file_time(to_file_time(now)), now) << "fields form a real date and weekday";
}

// The default constructor leaves the machine's clock alone, so set() works through the offset. At
// 14:03 the minute of tolerance cannot reach midnight, which keeps the date check steady.
TEST(RealClock, SetMovesOnlyThisClock) {
    RealClock clock;
    ASSERT_TRUE(clock.set(kMay21));
    const LocalTime now = clock.now();
    EXPECT_GE(seconds_between(kMay21, now), 0);
    EXPECT_LT(seconds_between(kMay21, now), 60);
    EXPECT_EQ(format_date(now, "yyyy-MM-dd"), "2009-05-21");

    // The host's clock is untouched: a fresh clock still reads the present.
    EXPECT_LT(std::abs(seconds_between(host_local_time(), RealClock().now())), 60);
}

// Unlike FakeClock, RealClock must refuse these rather than carry them over. Each row breaks one
// field, such as 29 February in a year that is not a leap year, or second 60.
TEST(RealClock, RefusesTimesThatDoNotExist) {
    const LocalTime impossible[] = {
        {2009, 2, 29, 0, 12, 0, 0, 0},    {2009, 2, 31, 0, 12, 0, 0, 0},
        {2009, 13, 1, 0, 12, 0, 0, 0},    {2009, 0, 1, 0, 12, 0, 0, 0},
        {2009, 5, 0, 0, 12, 0, 0, 0},     {2009, 5, 21, 0, 24, 0, 0, 0},
        {2009, 5, 21, 0, 12, 60, 0, 0},   {2009, 5, 21, 0, 12, 0, 60, 0},
        {2009, 5, 21, 0, 12, 0, 0, 1000}, {1600, 5, 21, 0, 12, 0, 0, 0},
    };
    RealClock clock;
    for (const LocalTime& t : impossible) {
        SCOPED_TRACE(format_date(t, "yyyy-MM-dd") + " " + format_time(t, "HH:mm:ss"));
        EXPECT_FALSE(clock.set(t));
    }
    // A refused set must leave the offset as it was, here still 0. The leap day that follows is
    // accepted although its weekday field is wrong, because set() ignores that field.
    EXPECT_LT(std::abs(seconds_between(host_local_time(), clock.now())), 60);
    EXPECT_TRUE(clock.set({2024, 2, 29, 0, 12, 0, 0, 0}));
}

TEST(RealClock, TheOffsetCarriesTheSetTimeIntoAFreshClock) {
    RealClock clock;
    ASSERT_TRUE(clock.set(kMay21));
    // The offset is handed over in whole milliseconds while the clock holds 100-ns steps, so a
    // fraction of a millisecond may be lost; the comparison below leaves room for it.
    const std::int64_t kept = clock.offset_ms();
    EXPECT_LT(kept, 0) << "2009 lies in the past";

    // What a restarted program does with the offset it kept.
    RealClock restarted;
    restarted.set_offset_ms(kept);
    EXPECT_LT(std::abs(seconds_between(kMay21, restarted.now())), 60);
    EXPECT_EQ(format_date(restarted.now(), "yyyy-MM-dd"), "2009-05-21");

    restarted.set_offset_ms(0);
    EXPECT_LT(std::abs(seconds_between(host_local_time(), restarted.now())), 60);
}

// Capabilities belong to each thread: this one gives up setting the clock, the process keeps it.
bool drop_clock_capability() {
    // Process id 0 means the calling thread. Version 3 of the interface spreads the capability
    // bits over two 32-bit words, hence the array of two.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    // The current sets are read first so that capset changes this one bit and hands the others
    // back unchanged.
    if (syscall(SYS_capget, &header, data) != 0) return false;
    const unsigned word = CAP_SYS_TIME / 32, bit = 1u << (CAP_SYS_TIME % 32);
    // Clearing the effective bit alone would not do: a thread may raise again whatever its
    // permitted set still holds.
    data[word].effective &= ~bit;
    data[word].permitted &= ~bit;
    data[word].inheritable &= ~bit;
    if (syscall(SYS_capset, &header, data) != 0) return false;
    __user_cap_data_struct now[2]{};
    return syscall(SYS_capget, &header, now) == 0 && (now[word].effective & bit) == 0;
}

// The thread fills the three locals by reference, and join() returns before they are read, so they
// need no lock. The assertions stay on the test's own thread, where ASSERT_TRUE can end the test
// if the capability was not dropped.
TEST(RealClock, RefusedBySystemTheOffsetTakesTheTime) {
    ClockSetResult result;
    LocalTime after{};
    bool dropped = false;
    std::thread([&] {
        dropped = drop_clock_capability();
        // Never on a thread that may still set the machine's clock.
        if (!dropped) return;
        RealClock clock(SystemClock::set_when_permitted);
        result = clock.set_time(kMay21);
        after = clock.now();
    }).join();
    ASSERT_TRUE(dropped);
    // The refusal still counts as success, since the display shows the new time; system and
    // system_error tell that the offset carries it.
    EXPECT_TRUE(result.ok);
    EXPECT_FALSE(result.system);
    EXPECT_EQ(result.system_error, EPERM);
    EXPECT_EQ(format_date(after, "yyyy-MM-dd"), "2009-05-21");
    EXPECT_LT(std::abs(seconds_between(host_local_time(), RealClock().now())), 60);
}

}  // namespace
}  // namespace orvane
