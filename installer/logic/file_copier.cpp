#include "installer/logic/file_copier.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace orvane::installer {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kChunk = 64 * 1024;

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now, reporting the close's own failure (a delayed write error shows up here).
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

CopyOutcome failed(int error) {
    return {CopyOutcome::Result::failed, std::generic_category().message(error)};
}

bool write_all(int fd, const char* data, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, data, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            if (w == 0) errno = ENOSPC;
            return false;
        }
        data += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

}  // namespace

CopyOutcome FileCopier::copy(const fs::path& from, const fs::path& to,
                             const StopToken& stop) const {
    Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (in.get() < 0) return failed(errno);
    struct stat st {};
    if (::fstat(in.get(), &st) != 0) return failed(errno);
    if (!S_ISREG(st.st_mode)) return {CopyOutcome::Result::failed, "not a file"};
    // Regular files never block; the flag only kept a FIFO from holding up the open.
    ::fcntl(in.get(), F_SETFL, ::fcntl(in.get(), F_GETFL) & ~O_NONBLOCK);

    const fs::path part = to.parent_path() / ("." + to.filename().string() + ".part");
    ::unlink(part.c_str());
    Fd out(::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                  st.st_mode & 0777));
    if (out.get() < 0) return failed(errno);
    auto give_up = [&](CopyOutcome outcome) {
        ::unlink(part.c_str());
        return outcome;
    };

    std::vector<char> buffer(kChunk);
    while (true) {
        if (stop.stop_requested()) return give_up({CopyOutcome::Result::stopped, {}});
        const ssize_t r = ::read(in.get(), buffer.data(), buffer.size());
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return give_up(failed(errno));
        if (r == 0) break;
        if (!write_all(out.get(), buffer.data(), static_cast<std::size_t>(r)))
            return give_up(failed(errno));
    }
    // The mode again: the process's umask may have narrowed the one given to open.
    if (::fchmod(out.get(), st.st_mode & 0777) != 0 || ::fsync(out.get()) != 0 || !out.close())
        return give_up(failed(errno));
    if (stop.stop_requested()) return give_up({CopyOutcome::Result::stopped, {}});
    if (::rename(part.c_str(), to.c_str()) != 0) return give_up(failed(errno));
    return {CopyOutcome::Result::copied, {}};
}

}  // namespace orvane::installer
