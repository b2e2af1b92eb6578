/*
 * Keeps the day samples in a rotating pair of files and reads them back as one sequence. The
 * folder is listed afresh on every call, so the files themselves are the state and the object
 * holds just a change counter and the failure report. Appending fills a file, starts a second,
 * then drops the older one when both are full. Three listed files block appending until read_rows
 * deletes them.
 */
#include "dryer/logging/day_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace orvane::logging {
namespace {

namespace fs = std::filesystem;

// The error_code overload does not throw on a file system error, and the error is dropped:
// deleting is best effort.
void remove_file(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
}

// Whole records [first, first + n) of a file, appended to `out`; false when it cannot be read.
bool read_records(const fs::path& file, std::uint64_t first, std::uint64_t n,
                  std::vector<SampleRecord>& out) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = true;
    for (std::uint64_t i = 0; i < n && ok; ++i) {
        SampleRecord r{};
        const ssize_t got = ::pread(fd, r.data(), r.size(),
                                    static_cast<off_t>((first + i) * kSampleRecordSize));
        // A short read, as from a file that shrank after it was listed, counts as a failure.
        // Records read before it stay in `out`.
        ok = got == static_cast<ssize_t>(r.size());
        if (ok) out.push_back(r);
    }
    ::close(fd);
    return ok;
}

}  // namespace

DayLog::DayLog(const Disk& disk) : disk_(disk) {}

LogFileList DayLog::list() const {
    const auto folder = disk_.map(kDayFolder);
    return folder ? list_log_files(*folder, kDayPrefix) : LogFileList{};
}

bool DayLog::append(const SampleRecord& record, const LocalTime& now) {
    const auto folder = disk_.map(kDayFolder);
    if (!folder) return false;
    // Made before the listing, so the first sample can go into a new folder.
    make_folder(*folder);
    const LogFileList list = list_log_files(*folder, kDayPrefix);
    if (list.count == 3) return false;

    std::string chosen;
    const auto has_room = [](const LogFileEntry& e) { return e.size < kDayFileFull; };
    if (list.count == 1 && has_room(list.entries[0])) {
        chosen = list.entries[0].name;
    } else if (list.count == 2 && has_room(list.entries[0])) {
        chosen = list.entries[0].name;
    } else if (list.count == 2 && has_room(list.entries[1])) {
        chosen = list.entries[1].name;
    } else {
        // One full file just gets a second beside it. With two full files the older goes first,
        // which keeps the folder at two.
        if (list.count == 2) {
            const LogFileEntry& a = list.entries[0];
            const LogFileEntry& b = list.entries[1];
            remove_file(*folder / (newer(a, b) ? b.name : a.name));
        }
        chosen = stamped_name(kDayPrefix, now);
    }

    // Counted before the write, so a failed append counts as a change too; the early returns above
    // do not.
    ++changes_;
    LogFile file(*folder / chosen);
    if (!file.append_record(record)) {
        failure_.failed(std::string(kDayFolder) + "\\" + chosen, file.error());
        return false;
    }
    failure_.succeeded();
    return true;
}

// Each file is rounded down to whole records before adding. Files of 144 and 5 records give 149,
// reported as 144.
unsigned DayLog::record_count() const {
    const LogFileList list = this->list();
    std::uint64_t n = 0;
    for (unsigned i = 0; i < std::min(list.count, 2u); ++i)
        n += list.entries[i].size / kSampleRecordSize;
    return static_cast<unsigned>(std::min<std::uint64_t>(n, kDayRecordsShown));
}

// Works on a window [begin, end) over both files. With 144 and 5 records, count 8 and skip 0, the
// window is [141, 149): three rows from the older file, then five from the newer.
std::vector<SampleRecord> DayLog::read_rows(unsigned count, unsigned skip) {
    std::vector<SampleRecord> rows;
    const auto folder = disk_.map(kDayFolder);
    if (!folder) return rows;
    const LogFileList list = list_log_files(*folder, kDayPrefix);
    if (list.count == 3) {
        ++changes_;
        for (const LogFileEntry& e : list.listed()) remove_file(*folder / e.name);
        return rows;
    }
    if (list.count == 0) return rows;

    // The files as one sequence of whole records, older first.
    std::array<const LogFileEntry*, 2> files{&list.entries[0], nullptr};
    if (list.count == 2) {
        const bool swap = newer(list.entries[0], list.entries[1]);
        files = {&list.entries[swap ? 1 : 0], &list.entries[swap ? 0 : 1]};
    }
    std::uint64_t total = 0;
    for (const LogFileEntry* f : files)
        if (f) total += f->size / kSampleRecordSize;
    // Also keeps the unsigned subtraction below from wrapping, and covers files without a whole
    // record.
    if (skip >= total) return rows;
    const std::uint64_t end = total - skip;
    const std::uint64_t begin = end > count ? end - count : 0;

    std::uint64_t start = 0;
    for (const LogFileEntry* f : files) {
        if (f == nullptr) continue;
        const std::uint64_t n = f->size / kSampleRecordSize;
        // The part of the window inside this file, which holds records [start, start + n);
        // subtracting start gives positions within the file.
        const std::uint64_t a = std::max(begin, start);
        const std::uint64_t b = std::min(end, start + n);
        // Stopping at a failed read means no later file is joined on after a gap.
        if (a < b && !read_records(*folder / f->name, a - start, b - a, rows)) break;
        start += n;
    }
    return rows;
}

void DayLog::remove_files() {
    const auto folder = disk_.map(kDayFolder);
    if (!folder) return;
    const LogFileList list = list_log_files(*folder, kDayPrefix);
    // Counts as a change even when no file was listed.
    ++changes_;
    for (unsigned i = 0; i < std::min(list.count, 2u); ++i) remove_file(*folder / list.entries[i].name);
}

}  // namespace orvane::logging
