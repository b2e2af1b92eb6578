#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/clock.h"

namespace orvane::logging {

// One file of a log folder as a listing sees it.
struct LogFileEntry {
    std::string name;                 // without the folder
    std::uint32_t size = 0;           // low 32 bits, as the panel reports it
    std::uint64_t creation_time = 0;  // file time: 100-ns steps since 1601
    std::uint64_t write_time = 0;     // file time of the last change

    friend bool operator==(const LogFileEntry&, const LogFileEntry&) = default;
};

// Up to three files of a folder whose names are `prefix` + "??_??_??_??_??_??.DAT" (case
// ignored), in name order: the stamp in the name makes that the order they were started in.
struct LogFileList {
    std::array<LogFileEntry, 3> entries{};
    unsigned count = 0;

    std::span<const LogFileEntry> listed() const { return {entries.data(), count}; }
    friend bool operator==(const LogFileList&, const LogFileList&) = default;
};

LogFileList list_log_files(const std::filesystem::path& folder, std::string_view prefix);

// True when `a` was created after `b`; equal times are not newer.
inline bool newer(const LogFileEntry& a, const LogFileEntry& b) {
    return a.creation_time > b.creation_time;
}

// prefix + "yy_MM_dd_" + "HH_mm_ss" + ".DAT": the name a log file started at `now` gets.
std::string stamped_name(std::string_view prefix, const LocalTime& now);

// A log file held for one step: opened for reading and writing, created when missing, and not
// shared with anyone else while it is open. Closed when it goes.
class LogFile {
public:
    // write_through: each write reaches the disk before it returns.
    explicit LogFile(const std::filesystem::path& path, bool write_through = false);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool is_open() const { return fd_ >= 0; }
    std::uint64_t size() const;

    // Appends one record at the end. A partial record at the end (left by a short write or a
    // power cut) would shift every record after it, so it is cut off first; a write that comes
    // up short is cut back again. False when the record is not in the file whole.
    bool append_record(std::span<const std::uint8_t> record);

    // errno of the last failure, 0 when none.
    int error() const { return error_; }

private:
    int fd_ = -1;
    int error_ = 0;
};

// Makes the folder when missing; failures are left to the file operations that follow.
void make_folder(const std::filesystem::path& folder);

// One line on stderr for a log that cannot be written, said once until it works again, so a
// full disk does not repeat itself every ten seconds.
class FailureLine {
public:
    void failed(std::string_view what, int error);
    void succeeded() { said_ = false; }

private:
    bool said_ = false;
};

}  // namespace orvane::logging
