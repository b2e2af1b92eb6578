#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "dryer/logging/log_files.h"
#include "dryer/logging/records.h"
#include "platform/core/clock.h"
#include "platform/core/disk.h"

namespace orvane::logging {

inline constexpr const char* kDayFolder = "\\Hard Disk\\ShortTermDataLog";
inline constexpr std::string_view kDayPrefix = "DATA_LOG_24HR";
inline constexpr std::uint32_t kDayFileFull = 2'592;  // 144 records
inline constexpr unsigned kDayRecordsShown = 144;

// The day data logger's files: one sample every sample time while the dryer unloads, 144 to a
// file, at most two files.
class DayLog {
public:
    explicit DayLog(const Disk& disk);

    // Appends one sample; with three files (left by an earlier fault) nothing is written.
    bool append(const SampleRecord& record, const LocalTime& now);

    // Records in the first two listed files, at most 144.
    unsigned record_count() const;

    // Up to `count` records, oldest first, that end `skip` records before the newest. Three
    // listed files are all deleted and nothing is read.
    std::vector<SampleRecord> read_rows(unsigned count, unsigned skip);

    // Deletes the first two listed files.
    void remove_files();

    LogFileList list() const;

    // Counts the writes and deletions made through this object.
    std::uint64_t changes() const { return changes_; }

private:
    const Disk& disk_;
    FailureLine failure_;
    std::uint64_t changes_ = 0;
};

}  // namespace orvane::logging
