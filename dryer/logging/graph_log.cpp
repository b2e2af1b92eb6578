/*
 * Keeps the dryer's samples in rotating 24-hour files and turns a stretch of them into the points
 * of a graph. GraphLog::append picks or starts the file for a sample. On the other side,
 * GraphViewLoader::load lists the files, read_span fills a buffer with the wanted hours, and
 * compute reduces that to averages, axes and plot heights. Both sides rely on by_age to tell the
 * older of two files.
 */
#include "dryer/logging/graph_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace orvane::logging {
namespace {

namespace fs = std::filesystem;

// Where each trace's value sits in a sample, and whether it is in tenths of a degree.
struct TraceField {
    std::size_t offset;
    bool tenths_of_degree;
};
// Indexed by trace number in compute, so the rows must stay in the order of Trace.
constexpr std::array<TraceField, kTraceCount> kTraceFields{{
    {4, false},   // incoming moisture, tenths of a percent
    {2, true},    // incoming temperature
    {8, false},   // outgoing moisture
    {6, true},    // outgoing temperature
    {0, false},   // dryer grain temperature, whole degrees
    {10, false},  // metering roll output, percent
}};

// The older and the newer of two listed files; equal times leave the listing's order.
struct Pair {
    const LogFileEntry* older;
    const LogFileEntry* newer;
};
// Reads two entries without looking at the count, so call it with two files listed. The pointers
// lead into `list` and are good only while it lives.
Pair by_age(const LogFileList& list) {
    const LogFileEntry& a = list.entries[0];
    const LogFileEntry& b = list.entries[1];
    return newer(a, b) ? Pair{&b, &a} : Pair{&a, &b};
}

// Reads `n` bytes at `at` of a file into `out`. Returns the bytes read, or -1 when the file
// cannot be opened.
long read_at(const fs::path& file, std::uint64_t at, std::uint8_t* out, std::size_t n) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    std::size_t done = 0;
    while (done < n) {
        // The offset moves on with `done`, so a short read is continued. End of file and a read
        // error both end the loop, and the caller sees them as a count below `n`.
        const ssize_t got = ::pread(fd, out + done, n - done, static_cast<off_t>(at + done));
        if (got > 0) {
            done += static_cast<std::size_t>(got);
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    ::close(fd);
    return static_cast<long>(done);
}

}  // namespace

// Keeps a reference, so the disk must outlive the log.
GraphLog::GraphLog(const Disk& disk) : disk_(disk) {}

LogFileList GraphLog::list() const {
    const auto folder = disk_.map(kGraphFolder);
    return folder ? list_log_files(*folder, kGraphPrefix) : LogFileList{};
}

// Decides from a fresh listing on each call which file takes the sample, so nothing about the
// current file has to be remembered between runs.
bool GraphLog::append(const SampleRecord& record, const LocalTime& now) {
    const auto folder = disk_.map(kGraphFolder);
    if (!folder) return false;
    make_folder(*folder);
    const LogFileList list = list_log_files(*folder, kGraphPrefix);

    std::string chosen;
    bool start_new = false;
    if (list.count == 1) {
        // A full file stays; the next sample opens a second one beside it. Full is 8,640 records
        // of 18 bytes.
        start_new = list.entries[0].size >= kGraphFileFull;
        chosen = list.entries[0].name;
    } else if (list.count == 2) {
        const Pair p = by_age(list);
        // The older file goes only when both are full, so a whole day of samples remains beside
        // the new file.
        if (p.older->size == kGraphFileFull && p.newer->size == kGraphFileFull) {
            std::error_code ec;
            // The error_code form does not throw, so a file that cannot be removed does not stop
            // the sample from being logged.
            fs::remove(*folder / p.older->name, ec);
            start_new = true;
        } else {
            chosen = p.newer->name;
        }
    } else {
        // No file yet, or more than two: neither case has a current file to go on with.
        start_new = true;
    }
    if (start_new) {
        chosen = stamped_name(kGraphPrefix, now);
        LogFile created(*folder / chosen);
    }

    LogFile file(*folder / chosen, true);
    if (!file.append_record(record)) {
        failure_.failed(std::string(kGraphFolder) + "\\" + chosen, file.error());
        return false;
    }
    failure_.succeeded();
    return true;
}

// Counts whole hours: 32,400 bytes give 5, half an hour gives 0, and two full files are capped
// from 48 to 24.
unsigned stored_hours(const LogFileList& list) {
    std::uint64_t total = 0;
    for (unsigned i = 0; i < std::min(list.count, 2u); ++i) total += list.entries[i].size;
    return static_cast<unsigned>(std::min<std::uint64_t>(total / kHourBytes, 24));
}

// Takes a step from the band that holds the spread, rounds the smallest value down to a multiple
// of it, then widens the step if the top tick is too low. For 40 to 137, r is 100 and the step 25,
// so the bottom is 25 and the top tick 125; the step grows by 12 / 4 to 28.
Axis axis_for(std::span<const unsigned> values) {
    // Without values there is no smallest or largest to dereference; the default axis starts at 0
    // with step 1.
    if (values.empty()) return {};
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    const unsigned smallest = *lo;
    const unsigned largest = *hi;
    // The added 3 leaves room around the values; when they are all equal, r is 3 and the step 1.
    const unsigned r = largest - smallest + 3;
    struct Band {
        unsigned up_to;
        unsigned step;
    };
    constexpr Band kBands[] = {{4, 1},   {8, 2},    {12, 3},   {20, 5},   {40, 10},
                               {80, 20}, {100, 25}, {120, 30}, {160, 40}, {200, 50}};
    // Stays for a spread beyond the last band: 0 to 198 makes r 201.
    unsigned step = 100;
    for (const Band& b : kBands) {
        if (r <= b.up_to) {
            step = b.step;
            break;
        }
    }
    Axis a;
    // Fixed before the step is widened, so the bottom need not be a multiple of the final step.
    a.bottom = smallest - smallest % step;
    if (a.bottom + 4 * step < largest) step += (largest - a.bottom - 4 * step) / 4;
    a.step = step;
    return a;
}

// Four steps span 180 pixels and y grows downwards: 101 on an axis from 100 with step 3 lies 15
// above the bottom, at 169. The subtraction is done in double, as an unsigned one would wrap for a
// value below the bottom.
int plot_y(unsigned value, const Axis& axis) {
    const double above = static_cast<double>(value) - static_cast<double>(axis.bottom);
    return 184 - static_cast<int>(std::trunc(above * 180.0 / (4.0 * axis.step)));
}

std::string graph_time(const RecordTime& t, bool with_date) {
    // Hours 0 and 12 both read 12; AM or PM tells them apart.
    const unsigned hour = t.hour % 12 == 0 ? 12 : t.hour % 12;
    const char* half = t.hour < 12 ? "AM" : "PM";
    char buf[48];
    if (with_date) {
        std::snprintf(buf, sizeof buf, "%u:%02u%s %u/%02u", hour, t.minute, half, t.month, t.day);
    } else {
        std::snprintf(buf, sizeof buf, "%u:%02u%s", hour, t.minute, half);
    }
    return buf;
}

// Lists the folder on each call, as the listing is what shows whether the kept view is still
// current. An unmapped folder counts as one without files.
const GraphView& GraphViewLoader::load(const Disk& disk, unsigned scale, unsigned scroll_offset) {
    const auto folder = disk.map(kGraphFolder);
    if (!folder) return load(fs::path(), LogFileList{}, scale, scroll_offset);
    return load(*folder, list_log_files(*folder, kGraphPrefix), scale, scroll_offset);
}

const GraphView& GraphViewLoader::load(const fs::path& folder, const LogFileList& list,
                                       unsigned scale, unsigned scroll_offset) {
    // Masked before the key is built, so the key holds the scale that is really drawn.
    scale &= 3u;
    Key key{list, scale, scroll_offset};
    if (have_view_ && key == key_) return view_;
    ++disk_loads_;
    // The key is left alone too, so the next call with the same arguments tries the files again.
    if (!read_span(folder, list, scale, scroll_offset)) return view_;  // the last points stay
    compute(scale);
    view_.stored_hours = stored_hours(list);
    key_ = std::move(key);
    have_view_ = true;
    return view_;
}

// Fills the buffer with the span that ends `scroll_offset` hours before the newest sample. False
// means that a file gave fewer bytes than its listing promised.
bool GraphViewLoader::read_span(const fs::path& folder, const LogFileList& list, unsigned scale,
                                unsigned scroll_offset) {
    const std::uint64_t span = std::uint64_t{kHourBytes} * scale_hours(scale);
    std::uint64_t total = 0;
    for (unsigned i = 0; i < std::min(list.count, 2u); ++i) total += list.entries[i].size;
    const std::uint64_t hours = total / kHourBytes;
    // Five stored hours on the 2-hour scale can scroll back 3.
    view_.max_scroll =
        hours > scale_hours(scale) ? static_cast<unsigned>(hours - scale_hours(scale)) : 0;

    // Zeroed before the early return, so whatever is not read below shows as zero samples instead
    // of the previous load.
    buffer_.assign(kSpanMax, 0);
    if (list.count == 0 || list.count == 3) return true;

    const std::uint64_t d = total < span ? total : span;
    // Scrolling stops at the oldest sample, and has no effect while the files hold less than the
    // span.
    const std::uint64_t k =
        total < span ? 0 : std::min<std::uint64_t>(std::uint64_t{scroll_offset} * kHourBytes,
                                                   total - span);
    // The window [from, to) of the files taken as one sequence, older first.
    const std::uint64_t to = total - k;
    const std::uint64_t from = to - d;
    // Short data is set against the end of the span: half an hour on the 1-hour scale fills points
    // 180 to 359 and leaves the first half zero.
    std::uint8_t* out = buffer_.data() + (span - d);

    struct Part {
        const LogFileEntry* file;
        std::uint64_t start;  // of the file within the sequence
    };
    std::array<Part, 2> parts{};
    unsigned n = 0;
    if (list.count == 1) {
        parts[n++] = {&list.entries[0], 0};
    } else {
        const Pair p = by_age(list);
        parts[n++] = {p.older, 0};
        parts[n++] = {p.newer, p.older->size};
    }
    for (unsigned i = 0; i < n; ++i) {
        const std::uint64_t begin = parts[i].start;
        const std::uint64_t end = begin + parts[i].file->size;
        const std::uint64_t a = std::max(from, begin);
        // The overlap of window and file. With 155,520 bytes in the older file and a window from
        // 151,200 to 157,680, the older gives its last 4,320 bytes and the newer its first 2,160.
        const std::uint64_t b = std::min(to, end);
        if (a >= b) continue;
        const std::size_t want = static_cast<std::size_t>(b - a);
        const long got = read_at(folder / parts[i].file->name, a - begin, out + (a - from), want);
        if (got < 0) continue;  // that part of the span shows as zero samples
        if (static_cast<std::size_t>(got) < want) return false;
    }
    return true;
}

// Expects the buffer as read_span left it, for the same scale: 360 points of `n` records each.
void GraphViewLoader::compute(unsigned scale) {
    const unsigned n = scale_hours(scale);  // records per point
    const std::span<const std::uint8_t> bytes(buffer_.data(), std::size_t{kHourBytes} * n);
    for (unsigned t = 0; t < kTraceCount; ++t) {
        const TraceField f = kTraceFields[t];
        // Averages and drops the tenths in one division, so rounding down happens once: eight
        // temperature samples adding up to 280 give 280 / 80 = 3.
        const unsigned divisor = f.tenths_of_degree ? 10 * n : n;
        auto& values = view_.values[t];
        for (unsigned i = 0; i < kGraphPoints; ++i) {
            unsigned sum = 0;
            for (unsigned j = 0; j < n; ++j)
                sum += u16be(bytes, std::size_t{i * n + j} * kSampleRecordSize + f.offset);
            values[i] = sum / divisor;
        }
        // Needs the finished values, and the heights below need this axis.
        view_.axes[t] = axis_for(values);
        for (unsigned i = 0; i < kGraphPoints; ++i) view_.y[t][i] = plot_y(values[i], view_.axes[t]);
    }
    const auto time_of = [&bytes](std::size_t record) {
        const std::size_t at = record * kSampleRecordSize;
        return RecordTime{bytes[at + 13], bytes[at + 14], bytes[at + 16], bytes[at + 17]};
    };
    const std::size_t records = bytes.size() / kSampleRecordSize;
    view_.first = time_of(0);
    // 36 is two records of 18 bytes, so this is the record halfway through: 6,480 / 36 = 180.
    view_.middle = time_of(bytes.size() / 36);
    view_.last = time_of(records - 1);
}

}  // namespace orvane::logging
