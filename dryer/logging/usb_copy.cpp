#include "dryer/logging/usb_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "dryer/logging/log_files.h"
#include "dryer/logging/long_term_log.h"

namespace orvane::logging {
namespace {

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now and tells whether the data made it (a flash drive may report it only here).
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

std::string reason(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

std::string copy_bytes(int from, int to) {
    std::array<char, 64 * 1024> buf;
    for (;;) {
        const ssize_t got = ::read(from, buf.data(), buf.size());
        if (got == 0) return {};
        if (got < 0) {
            if (errno == EINTR) continue;
            return reason("cannot read the log");
        }
        ssize_t done = 0;
        while (done < got) {
            const ssize_t n = ::write(to, buf.data() + done, static_cast<std::size_t>(got - done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (n == 0) errno = ENOSPC;
                return reason("cannot write the copy");
            }
            done += n;
        }
    }
}

}  // namespace

std::string usb_copy_name(const LocalTime& now) {
    return stamped_name("LongTermDataLog", now);
}

UsbCopy copy_long_term_log_to_usb(const Disk& disk, const LocalTime& now) {
    UsbCopy result;
    result.copy_name = usb_copy_name(now);
    const auto source = disk.map(kLongTermLogPath);
    const auto target = disk.map("\\Hard Disk2\\" + result.copy_name);
    if (!source || !target) {
        result.error = "no path for the copy";
        return result;
    }
    Fd from(::open(source->c_str(), O_RDONLY | O_CLOEXEC));
    if (from.get() < 0) {
        result.error = reason("cannot open " + source->string());
        return result;
    }
    Fd to(::open(target->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (to.get() < 0) {
        result.error = reason("cannot create " + target->string());
        return result;
    }
    result.error = copy_bytes(from.get(), to.get());
    if (result.error.empty() && ::fsync(to.get()) != 0) result.error = reason("cannot flush the copy");
    if (!to.close() && result.error.empty()) result.error = reason("cannot close the copy");
    if (!result.error.empty()) {
        ::unlink(target->c_str());
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace orvane::logging
