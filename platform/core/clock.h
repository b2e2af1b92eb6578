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

// The machine's local time plus an offset that set() adjusts. The machine's own clock is never
// changed: other programs on the host rely on it.
class RealClock final : public Clock {
public:
    LocalTime now() const override;
    bool set(const LocalTime& time) override;

private:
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
