/*
 * Appends fixed-size records to the long-term log at a twelve-second pace and tracks how much of
 * the size limit is used. tick() counts the seconds, builds the record and then either appends it
 * or, with the logging bit off, only measures the file. The file is opened anew for each piece of
 * work, so a deleted or replaced file is noticed at the next one.
 */
#include "dryer/logging/long_term_log.h"

#include <cerrno>
#include <system_error>

#include "dryer/model/frame_layout.h"

namespace orvane::logging {

unsigned percent_full(std::uint64_t size) {
    // This also keeps the unsigned subtraction below from wrapping on an oversized file.
    if (size >= kLongTermLimit) return 100;
    const double room = static_cast<double>(kLongTermLimit - size);
    // The cast drops the fraction: 16 bytes short of the limit gives 99.9997, so 99, and 100 is
    // reached only at the limit itself.
    return static_cast<unsigned>(100.0 - room * 100.0 / static_cast<double>(kLongTermLimit));
}

LongTermLog::LongTermLog(const Disk& disk) : disk_(disk) {}

LongTermLog::Step LongTermLog::tick(const ByteArea& status, const LocalTime& now, bool unloading) {
    Step step;
    // The counter starts at 12, so the very first tick works; after a reset to 0, eleven ticks
    // count up to 11 and the twelfth works.
    if (countdown_ < 11) {
        ++countdown_;
        return step;
    }
    countdown_ = 0;
    step.worked = true;

    // The same record_ is passed in each time, so a value the builder leaves alone carries over
    // from the previous record.
    build_long_term_record(status, now, record_);
    if (!status.bit(frame::data_log_settings.offset, 0)) {
        refresh_percent_full();
        return step;
    }
    step.append = append_record(unloading);
    // Whole percents make this 71 or more. It is checked whatever the append returned, so a full
    // log or an idle dryer can raise the question too.
    if (percent_full_ > 70 && warning_pending_) {
        warning_pending_ = false;
        step.ask_close_to_full = true;
    }
    return step;
}

AppendResult LongTermLog::append_record(bool unloading) {
    const auto folder = disk_.map(kLongTermFolder);
    const auto path = disk_.map(kLongTermLogPath);
    if (!folder || !path) return AppendResult::no_file;
    make_folder(*folder);
    LogFile file(*path);
    if (!file.is_open()) {
        failure_.failed(kLongTermLogPath, file.error());
        return AppendResult::no_file;
    }
    // Measured before the append, so the value does not yet count the record written below.
    percent_full_ = percent_full(file.size());
    if (percent_full_ >= 100) return AppendResult::full;
    if (!unloading) return AppendResult::not_unloading;
    if (!file.append_record(record_)) {
        // The codes have none for a failed write: the line on stderr is what tells it.
        failure_.failed(kLongTermLogPath, file.error());
        return AppendResult::written;
    }
    failure_.succeeded();
    return AppendResult::written;
}

bool LongTermLog::refresh_percent_full() {
    const auto folder = disk_.map(kLongTermFolder);
    const auto path = disk_.map(kLongTermLogPath);
    if (!folder || !path) return false;
    make_folder(*folder);
    LogFile file(*path);
    if (!file.is_open()) return false;
    percent_full_ = percent_full(file.size());
    return true;
}

// percent_full_ keeps its old value until the log is next opened. The result is also false when
// there was no file to delete.
bool LongTermLog::remove() {
    const auto path = disk_.map(kLongTermLogPath);
    std::error_code ec;
    return path && std::filesystem::remove(*path, ec);
}

}  // namespace orvane::logging
