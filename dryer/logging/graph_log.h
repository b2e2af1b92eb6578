#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dryer/logging/log_files.h"
#include "dryer/logging/records.h"
#include "platform/core/clock.h"
#include "platform/core/disk.h"

namespace orvane::logging {

inline constexpr const char* kGraphFolder = "\\Hard Disk\\GraphDataLog";
inline constexpr std::string_view kGraphPrefix = "GRAPH_DATA_LOG_24HR";
inline constexpr std::uint32_t kGraphFileFull = 155'520;  // 24 hours, one record per 10 s
inline constexpr std::uint32_t kHourBytes = 6'480;        // 360 records
inline constexpr unsigned kGraphPoints = 360;
inline constexpr unsigned kTraceCount = 6;

// The six traces in the order of their bits in the stored switches.
enum class Trace : unsigned {
    moisture_in,
    temp_in,
    moisture_out,
    temp_out,
    grain_temp,
    meter_roll_output,
};

// Hours per plotted span for the horizontal scale 0-3.
constexpr unsigned scale_hours(unsigned scale) { return 1u << (scale & 3u); }

// The graph data log: 24-hour files of samples, at most two kept.
class GraphLog {
public:
    explicit GraphLog(const Disk& disk);

    // Appends one sample to the current file, starting a new one when it is full and deleting
    // the older of two full files first. False when the sample is not in a file whole.
    bool append(const SampleRecord& record, const LocalTime& now);

    LogFileList list() const;

private:
    const Disk& disk_;
    FailureLine failure_;
};

// Hours the first two listed files hold together, at most 24.
unsigned stored_hours(const LogFileList& list);

// Five ticks from `bottom` upwards, `step` apart.
struct Axis {
    unsigned bottom = 0;
    unsigned step = 1;
    unsigned tick(unsigned i) const { return bottom + i * step; }
    friend bool operator==(Axis, Axis) = default;
};
Axis axis_for(std::span<const unsigned> values);
// The plot's y for a value on an axis: the bottom tick at 184, the top one at 4.
int plot_y(unsigned value, const Axis& axis);

struct RecordTime {
    unsigned hour = 0;
    unsigned minute = 0;
    unsigned month = 0;
    unsigned day = 0;
};
// "1:05PM", or with the date "1:05PM 5/21".
std::string graph_time(const RecordTime& t, bool with_date);

// What one repaint of the graph draws: per trace its 360 averaged values, their plot heights
// and axis, and the times along the bottom.
struct GraphView {
    std::array<std::array<unsigned, kGraphPoints>, kTraceCount> values{};
    std::array<std::array<int, kGraphPoints>, kTraceCount> y{};
    std::array<Axis, kTraceCount> axes{};
    RecordTime first, middle, last;
    unsigned stored_hours = 0;
    unsigned max_scroll = 0;  // hours
};

// Loads the graph view from the files. The view is kept while the listed files and the
// arguments stay the same, so repaints that change nothing read nothing.
class GraphViewLoader {
public:
    // `scale` 0-3; `scroll_offset` whole hours back from the newest sample.
    const GraphView& load(const Disk& disk, unsigned scale, unsigned scroll_offset);
    // The same from a listing of `folder`.
    const GraphView& load(const std::filesystem::path& folder, const LogFileList& list,
                          unsigned scale, unsigned scroll_offset);

    // Loads that read the files (the rest were answered from the kept view).
    unsigned disk_loads() const { return disk_loads_; }

private:
    bool read_span(const std::filesystem::path& folder, const LogFileList& list, unsigned scale,
                   unsigned scroll_offset);
    void compute(unsigned scale);

    static constexpr std::size_t kSpanMax = 8 * kHourBytes;
    std::vector<std::uint8_t> buffer_;  // made at the first load: most runs never show the graph
    GraphView view_;
    struct Key {
        LogFileList list;
        unsigned scale = 0;
        unsigned scroll_offset = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };
    Key key_;
    bool have_view_ = false;
    unsigned disk_loads_ = 0;
};

}  // namespace orvane::logging
