/*
 * Lists time-stamped log files and appends fixed-size records to log files. list_log_files()
 * filters a folder by name, sorts the names and describes up to three files, and stamped_name()
 * builds names for that filter to accept. LogFile keeps its file open under an exclusive lock from
 * constructor to destructor, and append_record() keeps the length a multiple of the record size.
 * FailureLine reports a failure once until it is told that writing works again.
 */
#include "dryer/logging/log_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

namespace orvane::logging {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kStampPattern = "??_??_??_??_??_??";
constexpr std::string_view kExtension = ".DAT";

bool same_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// The length is checked first, which keeps the substr calls in range and rules out longer names. A
// ? accepts any character, so the stamp's underscores are checked but not its digits.
bool matches(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + kStampPattern.size() + kExtension.size()) return false;
    if (!same_ignoring_case(name.substr(0, prefix.size()), prefix)) return false;
    const std::string_view stamp = name.substr(prefix.size(), kStampPattern.size());
    for (std::size_t i = 0; i < stamp.size(); ++i)
        if (kStampPattern[i] != '?' && stamp[i] != kStampPattern[i]) return false;
    return same_ignoring_case(name.substr(name.size() - kExtension.size()), kExtension);
}

// Seconds and nanoseconds since 1970 as a file time.
std::uint64_t file_time(std::int64_t seconds, std::uint32_t nanoseconds) {
    constexpr std::int64_t kUnixEpochInFileTime = 116444736000000000;
    // File times count in steps of 100 ns, and part steps are dropped: 1 second and 250 ns add
    // 10,000,002.
    const std::int64_t t = seconds * 10'000'000 + nanoseconds / 100 + kUnixEpochInFileTime;
    return t < 0 ? 0 : static_cast<std::uint64_t>(t);
}

// The birth time where the file system keeps one, else the last change.
bool describe(const fs::path& file, LogFileEntry& e) {
    struct statx sx {};
    if (::statx(AT_FDCWD, file.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return false;
    if (!S_ISREG(sx.stx_mode)) return false;
    e.size = static_cast<std::uint32_t>(sx.stx_size);
    e.write_time = file_time(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
    e.creation_time = (sx.stx_mask & STATX_BTIME)
                          ? file_time(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec)
                          : e.write_time;
    return true;
}

}  // namespace

LogFileList list_log_files(const fs::path& folder, std::string_view prefix) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    // A missing folder sets ec and gives an empty list; an error midway keeps the names found so
    // far.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (matches(name, prefix)) names.push_back(std::move(name));
    }
    // Directory order is unspecified, so sorting must come before the cut at three. The earliest
    // names win, and a file that cannot be described takes no slot.
    std::sort(names.begin(), names.end());
    LogFileList list;
    for (const std::string& name : names) {
        if (list.count == list.entries.size()) break;
        LogFileEntry e;
        e.name = name;
        if (describe(folder / name, e)) list.entries[list.count++] = std::move(e);
    }
    return list;
}

// The formats must agree with kStampPattern in length and underscores, or matches() will not find
// the file again.
std::string stamped_name(std::string_view prefix, const LocalTime& now) {
    return std::string(prefix) + format_date(now, "yy'_'MM'_'dd'_'") +
           format_time(now, "HH'_'mm'_'ss") + std::string(kExtension);
}

LogFile::LogFile(const fs::path& path, bool write_through) {
    const int flags = O_RDWR | O_CREAT | O_CLOEXEC | (write_through ? O_DSYNC : 0);
    fd_ = ::open(path.c_str(), flags, 0644);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    // The lock is advisory and does not wait: if another holder has it, the file counts as not
    // open. errno is saved before close() can change it.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        error_ = errno;
        ::close(fd_);
        fd_ = -1;
    }
}

LogFile::~LogFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::uint64_t LogFile::size() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

bool LogFile::append_record(std::span<const std::uint8_t> record) {
    // An empty record would make the remainder below divide by zero.
    if (fd_ < 0 || record.empty()) return false;
    const std::uint64_t size = this->size();
    // A 40-byte file with 18-byte records has 40 % 18 = 4 bytes too many, so it is cut to 36 and
    // the new record fills bytes 36 to 53. This needs one record size throughout a file.
    const std::uint64_t whole = size - size % record.size();
    if (whole != size && ::ftruncate(fd_, static_cast<off_t>(whole)) != 0) {
        error_ = errno;
        return false;
    }
    std::size_t done = 0;
    while (done < record.size()) {
        const ssize_t n = ::pwrite(fd_, record.data() + done, record.size() - done,
                                   static_cast<off_t>(whole + done));
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes sets no errno, so it is reported as a full disk. The code is kept
        // before ftruncate() can change errno.
        error_ = n < 0 ? errno : ENOSPC;
        // The next append cuts it too, should this fail as well.
        (void)::ftruncate(fd_, static_cast<off_t>(whole));
        return false;
    }
    error_ = 0;
    return true;
}

void make_folder(const fs::path& folder) {
    std::error_code ec;
    // Makes just the last folder level, so the parent must already exist.
    fs::create_directory(folder, ec);
}

void FailureLine::failed(std::string_view what, int error) {
    if (said_) return;
    said_ = true;
    std::fprintf(stderr, "OrvaneDryer: cannot write %.*s: %s\n", static_cast<int>(what.size()),
                 what.data(), std::strerror(error ? error : EIO));
}

}  // namespace orvane::logging
