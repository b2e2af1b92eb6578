#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace orvane {

// The display's local time broken into its fields, as the date and time dialogs edit it.
struct LocalTime {
    int year = 1601;
    int month = 1;  // 1 = January
    int day = 1;
    int day_of_week = 1;  // 0 = Sunday
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime now() const = 0;
    // day_of_week is ignored: it follows from the date. False for a time that does not exist.
    virtual bool set(const LocalTime& time) = 0;
};

// Whether setting the display's time may set the machine's clock.
enum class SystemClock {
    untouched,           // only the program's own offset moves: other programs keep their time
    set_when_permitted,  // the machine's clock, when the process may set it (CAP_SYS_TIME)
};

struct ClockSetResult {
    bool ok = false;        // the display now keeps the time given
    bool system = false;    // ... on the machine's clock rather than by the program's offset
    int system_error = 0;   // errno when the machine's clock refused; the offset took the time
};

// The machine's local time plus an offset held by the program. With
// SystemClock::set_when_permitted set() sets the machine's clock itself and clears the offset;
// when the system refuses, the offset takes the time as before.
class RealClock final : public Clock {
public:
    // With set_when_permitted the process hands no ambient capability on to the programs it
    // starts: the right to set the clock stays with the display.
    explicit RealClock(SystemClock use = SystemClock::untouched);

    LocalTime now() const override;
    bool set(const LocalTime& time) override { return set_time(time).ok; }
    ClockSetResult set_time(const LocalTime& time);

    // The program's offset from the machine's clock, whole milliseconds; 0 while the machine's
    // clock keeps the display's time. Kept across restarts by whoever owns the settings.
    std::int64_t offset_ms() const;
    void set_offset_ms(std::int64_t ms);

private:
    SystemClock use_;
    // 100-ns steps, as file times count.
    std::atomic<std::int64_t> offset_{0};
};

// A clock for tests: it stands still until set or advanced, and keeps what it is given as it is,
// so a test can see exactly what a dialog handed over.
class FakeClock final : public Clock {
public:
    explicit FakeClock(const LocalTime& start = {});
    LocalTime now() const override;
    bool set(const LocalTime& time) override;
    void advance(std::chrono::milliseconds step);

private:
    mutable std::mutex mutex_;
    LocalTime time_;
};

// Windows-style date pictures: d dd ddd dddd, M MM MMM MMMM, y yy yyy yyyy; text in single
// quotes is literal, '' is a quote; any other character is copied.
std::string format_date(const LocalTime& time, std::string_view picture);

// Windows-style time pictures: h hh (12-hour), H HH, m mm, s ss, t (A/P), tt (AM/PM); quoting as
// for dates.
std::string format_time(const LocalTime& time, std::string_view picture);

// 100-ns intervals since 1601-01-01 00:00, reading the fields as they are (no time-zone shift).
// Days past the end of a month run on into the next one; times before 1601 give 0.
std::uint64_t to_file_time(const LocalTime& time);
LocalTime from_file_time(std::uint64_t file_time);

}  // namespace orvane
