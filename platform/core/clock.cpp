/*
 * Provides local time as calendar fields, converts it to and from counts of 100 ns ticks since
 * 1601, and formats it by picture strings. The tick count is the common ground: RealClock adds an
 * offset to the system time in ticks and FakeClock steps in ticks, and converting back puts the
 * fields into a valid date with the right weekday. RealClock either sets the system clock or, when
 * it may not or cannot, keeps the difference as its offset, so that now() follows the time that
 * was set.
 */
#include "platform/core/clock.h"

#include <sys/prctl.h>
#include <time.h>

#include <array>
#include <cerrno>
#include <limits>

namespace orvane {
namespace {

using namespace std::chrono;

using Ticks = duration<std::int64_t, std::ratio<1, 10'000'000>>;

// Tick counts are relative to this day, so 0 stands for the start of 1601 and earlier dates cannot
// be expressed.
constexpr sys_days kFileTimeEpoch{year{1601} / January / 1};
// The last file time that still has a calendar year below 30828, as the display's clock allows.
constexpr std::int64_t kMaxFileTime =
    duration_cast<Ticks>(sys_days{year{30828} / January / 1} - kFileTimeEpoch).count() - 1;

constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<const char*, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};

// Rounds towards minus infinity where C++ division rounds towards zero: floor_div(-1, 12) is -1,
// not 0. That keeps the month left over in first_of_month between 0 and 11 for negative indexes
// too.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// acc += count * unit, saturating, so wild field values cannot overflow.
void add_scaled(std::int64_t& acc, std::int64_t count, std::int64_t unit) {
    std::int64_t product;
    if (__builtin_mul_overflow(count, unit, &product) ||
        __builtin_add_overflow(acc, product, &acc)) {
        // The unit is positive in the calls here, so the sign of count tells which end was passed.
        // The failed addition has already stored a wrapped value in acc, which this replaces.
        acc = count < 0 ? std::numeric_limits<std::int64_t>::min()
                        : std::numeric_limits<std::int64_t>::max();
    }
}

// The date's first day of month, with months beyond December carried into the year.
bool first_of_month(const LocalTime& t, sys_days& first) {
    // Counts months from year 0, so month 14 of 2024 gives 24301, which is year 2025 with 1 left
    // over, February. Month 0 of 2024 gives 24287, December 2023.
    const std::int64_t index = std::int64_t{t.year} * 12 + (t.month - 1);
    const std::int64_t y = floor_div(index, 12);
    if (y < 1601 || y > 30827) return false;
    const auto m = static_cast<unsigned>(index - y * 12 + 1);
    first = sys_days{year{static_cast<int>(y)} / month{m} / 1};
    return true;
}

weekday weekday_of(const LocalTime& t) {
    sys_days first{};
    // The weekday is worked out from the date, and the day_of_week field is used only when the
    // year is out of range. The double modulo brings that field into 0 to 6, for example -1 to 6,
    // Saturday.
    if (!first_of_month(t, first)) return weekday{static_cast<unsigned>(t.day_of_week % 7 + 7) % 7};
    return weekday{first + days{t.day - 1}};
}

std::string number(int value, std::size_t width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    // Zeros go in before the sign is added, so -5 at width 2 becomes -05. A number longer than the
    // width is not cut.
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

std::string month_name(int m, bool abbreviated) {
    // A month outside 1 to 12 yields no text, which also keeps the array index in range.
    if (m < 1 || m > 12) return {};
    const std::string name = kMonthNames[static_cast<std::size_t>(m - 1)];
    return abbreviated ? name.substr(0, 3) : name;
}

int hour12(int h) {
    // Hours 0 and 12 both become 12, and 13 becomes 1. Adding 12 before the second modulo keeps
    // negative hours in range: -1 gives 11.
    const int r = (h % 12 + 12) % 12;
    return r == 0 ? 12 : r;
}

// Walks a picture: quoted text and other characters are copied, each run of a letter that
// `field` knows is replaced by its text.
template <typename Field>
std::string expand(std::string_view picture, Field field) {
    std::string out;
    std::size_t i = 0;
    while (i < picture.size()) {
        const char c = picture[i];
        // A doubled quote outside quoted text stands for one quote. It has to be tested before the
        // opening quote below, which would otherwise take the pair as an empty quoted text and
        // write nothing.
        if (c == '\'' && i + 1 < picture.size() && picture[i + 1] == '\'') {
            out += '\'';
            i += 2;
            continue;
        }
        if (c == '\'') {
            ++i;
            // Copies up to the closing quote, with a doubled quote again giving one. As a time
            // picture, h 'o''clock' at hour 15 gives 3 o'clock. Quoted text that is never closed
            // runs to the end of the picture.
            while (i < picture.size()) {
                if (picture[i] == '\'') {
                    if (i + 1 < picture.size() && picture[i + 1] == '\'') {
                        out += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                out += picture[i++];
            }
            continue;
        }
        std::size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c) ++run;
        // The whole run is consumed only when field knows the letter. For any other character
        // field returns false without writing, and one character is copied.
        if (field(c, run, out)) {
            i += run;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

LocalTime system_local_time() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm parts{};
    localtime_r(&ts.tv_sec, &parts);
    // tm counts years from 1900 and months from 0, while LocalTime holds the calendar year and
    // months from 1.
    return LocalTime{parts.tm_year + 1900,
                     parts.tm_mon + 1,
                     parts.tm_mday,
                     parts.tm_wday,
                     parts.tm_hour,
                     parts.tm_min,
                     parts.tm_sec < 60 ? parts.tm_sec : 59,  // a leap second holds at :59
                     static_cast<int>(ts.tv_nsec / 1'000'000)};
}

// Stricter than to_file_time, which carries overlong fields onward: here each field must be in its
// own range and the day must exist in that month. day_of_week is not looked at.
bool is_valid(const LocalTime& t) {
    if (t.year < 1601 || t.year > 30827 || t.month < 1 || t.month > 12) return false;
    // A day below 1 is mapped to 0 so that a negative value does not turn into a large unsigned
    // one. std::chrono::day is only dependable up to 255, so the separate limit of 31 is needed as
    // well as date.ok().
    const year_month_day date{year{t.year}, month{static_cast<unsigned>(t.month)},
                              day{static_cast<unsigned>(t.day < 1 ? 0 : t.day)}};
    return t.day >= 1 && t.day <= 31 && date.ok() && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
           t.minute <= 59 && t.second >= 0 && t.second <= 59 && t.millisecond >= 0 &&
           t.millisecond <= 999;
}

}  // namespace

std::uint64_t to_file_time(const LocalTime& t) {
    sys_days first{};
    if (!first_of_month(t, first))
        return t.year < 1601 ? 0 : static_cast<std::uint64_t>(kMaxFileTime);
    std::int64_t ticks = duration_cast<Ticks>(first - kFileTimeEpoch).count();
    // Day and time fields are added as plain amounts, so values past their usual range carry over:
    // January 32 becomes February 1, and hour 25 becomes 1 o'clock on the next day. Each addition
    // saturates, and the sum is then held between 0 and kMaxFileTime.
    add_scaled(ticks, std::int64_t{t.day} - 1, Ticks{days{1}}.count());
    add_scaled(ticks, t.hour, Ticks{hours{1}}.count());
    add_scaled(ticks, t.minute, Ticks{minutes{1}}.count());
    add_scaled(ticks, t.second, Ticks{seconds{1}}.count());
    add_scaled(ticks, t.millisecond, Ticks{milliseconds{1}}.count());
    if (ticks < 0) return 0;
    return static_cast<std::uint64_t>(ticks < kMaxFileTime ? ticks : kMaxFileTime);
}

LocalTime from_file_time(std::uint64_t file_time) {
    // Larger values are cut to kMaxFileTime before the cast to a signed type, so they cannot turn
    // negative.
    const auto ticks = static_cast<std::int64_t>(
        file_time < static_cast<std::uint64_t>(kMaxFileTime) ? file_time : kMaxFileTime);
    const sys_time<Ticks> moment = kFileTimeEpoch + Ticks{ticks};
    // Splits the moment into whole days for the date and a remainder for the time of day. Anything
    // finer than a millisecond is dropped at the end.
    const sys_days date = floor<days>(moment);
    const year_month_day ymd{date};
    const hh_mm_ss<Ticks> clock_time{moment - date};
    return LocalTime{
        static_cast<int>(ymd.year()),
        static_cast<int>(static_cast<unsigned>(ymd.month())),
        static_cast<int>(static_cast<unsigned>(ymd.day())),
        static_cast<int>(weekday{date}.c_encoding()),
        static_cast<int>(clock_time.hours().count()),
        static_cast<int>(clock_time.minutes().count()),
        static_cast<int>(clock_time.seconds().count()),
        static_cast<int>(duration_cast<milliseconds>(clock_time.subseconds()).count()),
    };
}

std::string format_date(const LocalTime& t, std::string_view picture) {
    try {
        return expand(picture, [&t](char c, std::size_t run, std::string& out) {
            switch (c) {
                case 'd':
                    // One or two letters give the day number, with the run length as its minimum
                    // width: day 7 is 7 or 07. Three letters give the short weekday name and more
                    // give the full one.
                    if (run <= 2) {
                        out += number(t.day, run);
                    } else {
                        const std::string name = kDayNames[weekday_of(t).c_encoding()];
                        out += run == 3 ? name.substr(0, 3) : name;
                    }
                    return true;
                case 'M':
                    out += run <= 2 ? number(t.month, run) : month_name(t.month, run == 3);
                    return true;
                case 'y':
                    // For 2007 one letter gives 7, two give 07, and three or more give 2007.
                    if (run == 1) {
                        out += number(t.year % 10, 1);
                    } else if (run == 2) {
                        out += number(t.year % 100, 2);
                    } else {
                        out += number(t.year, 1);
                    }
                    return true;
                default:
                    return false;
            }
        });
    } catch (...) {
        // An exception while building the text, such as a failed allocation, becomes an empty
        // result and does not reach the caller.
        return {};
    }
}

std::string format_time(const LocalTime& t, std::string_view picture) {
    try {
        return expand(picture, [&t](char c, std::size_t run, std::string& out) {
            // Runs longer than two still give two digits, so the width never exceeds 2.
            const std::size_t width = run >= 2 ? 2 : 1;
            switch (c) {
                case 'h':
                    out += number(hour12(t.hour), width);
                    return true;
                case 'H':
                    out += number(t.hour, width);
                    return true;
                case 'm':
                    out += number(t.minute, width);
                    return true;
                case 's':
                    out += number(t.second, width);
                    return true;
                case 't':
                    out += t.hour < 12 ? "AM" : "PM";
                    // A single t keeps only the first letter, A or P.
                    if (run == 1) out.pop_back();
                    return true;
                default:
                    return false;
            }
        });
    } catch (...) {
        return {};
    }
}

RealClock::RealClock(SystemClock use) : use_(use) {
    // Clears the ambient capability set, so programs this thread starts later do not inherit the
    // right to set the clock through it. The thread's own permitted and effective capabilities are
    // not changed, so clock_settime can still work here.
    if (use_ == SystemClock::set_when_permitted)
        ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
}

LocalTime RealClock::now() const {
    const LocalTime system = system_local_time();
    const std::int64_t offset = offset_.load(std::memory_order_relaxed);
    if (offset == 0) return system;
    // Goes through ticks so that an offset crossing midnight or a month's end also moves the date
    // and the weekday.
    return from_file_time(
        static_cast<std::uint64_t>(static_cast<std::int64_t>(to_file_time(system)) + offset));
}

ClockSetResult RealClock::set_time(const LocalTime& time) {
    ClockSetResult result;
    // An invalid time returns the untouched default result and changes neither the system clock
    // nor the offset.
    if (!is_valid(time)) return result;
    result.ok = true;
    if (use_ == SystemClock::set_when_permitted) {
        tm parts{};
        parts.tm_year = time.year - 1900;
        parts.tm_mon = time.month - 1;
        parts.tm_mday = time.day;
        parts.tm_hour = time.hour;
        parts.tm_min = time.minute;
        parts.tm_sec = time.second;
        parts.tm_isdst = -1;  // as the zone has it on that day
        // mktime returns -1 both for an error and for the last second before 1970, so errno is
        // cleared first to tell them apart.
        errno = 0;
        const time_t seconds = mktime(&parts);
        const bool known = seconds != static_cast<time_t>(-1) || errno == 0;
        const timespec ts{seconds, static_cast<long>(time.millisecond) * 1'000'000};
        if (known && clock_settime(CLOCK_REALTIME, &ts) == 0) {
            // The system clock now shows the wanted time itself, and an old offset left in place
            // would be added on top of it.
            offset_.store(0, std::memory_order_relaxed);
            result.system = true;
            return result;
        }
        // The error is only recorded. The offset below still takes effect, so ok stays true
        // although the system clock was not changed.
        result.system_error = errno != 0 ? errno : EINVAL;
    }
    // Stores how far the wanted time is from the system's local time. Setting the clock one hour
    // ahead gives 36,000,000,000 ticks, which now() adds from then on.
    offset_.store(static_cast<std::int64_t>(to_file_time(time)) -
                      static_cast<std::int64_t>(to_file_time(system_local_time())),
                  std::memory_order_relaxed);
    return result;
}

std::int64_t RealClock::offset_ms() const {
    // One millisecond is 10,000 ticks, and the division drops any fraction towards zero.
    return offset_.load(std::memory_order_relaxed) / 10'000;
}

void RealClock::set_offset_ms(std::int64_t ms) {
    std::int64_t ticks = 0;
    // Uses the saturating helper so that a huge value ends at the limit of the type instead of
    // overflowing.
    add_scaled(ticks, ms, 10'000);
    offset_.store(ticks, std::memory_order_relaxed);
}

FakeClock::FakeClock(const LocalTime& start) : time_(start) {}

LocalTime FakeClock::now() const {
    std::lock_guard lock(mutex_);
    return time_;
}

bool FakeClock::set(const LocalTime& time) {
    std::lock_guard lock(mutex_);
    // Stored as given, without the check that RealClock makes, so a test can set fields that are
    // out of range.
    time_ = time;
    return true;
}

void FakeClock::advance(std::chrono::milliseconds step) {
    std::lock_guard lock(mutex_);
    // Reading, stepping and storing happen under one lock, so no step is lost between threads. A
    // negative step moves back and stops at tick 0, the start of 1601.
    const auto ticks = static_cast<std::int64_t>(to_file_time(time_)) + Ticks{step}.count();
    time_ = from_file_time(ticks < 0 ? 0 : static_cast<std::uint64_t>(ticks));
}

}  // namespace orvane
