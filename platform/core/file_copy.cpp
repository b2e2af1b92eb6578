/*
 * Copies one regular file in chunks and reports the step that failed together with its errno. With
 * replace set, the data goes to a hidden sibling of the target, which is flushed, closed and only
 * then renamed over it, so the target never holds half a copy. Without it the target is created
 * directly and must not exist yet. Once the output exists, failures and stops go through give_up,
 * which removes it.
 */
#include "platform/core/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace orvane {
namespace {

namespace fs = std::filesystem;
using Status = FileCopyResult::Status;
using Step = FileCopyResult::Step;

// This is also how much is copied between two checks for a stop request.
constexpr std::size_t kChunk = 64 * 1024;

// Owns one descriptor, or none when negative; a copy would close the same number twice.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now, reporting the close's own failure (a delayed write error, as a flash drive
    // may give, shows up here).
    bool close() {
        const int fd = fd_;
        // Cleared first, so the destructor does not close the number again.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

FileCopyResult failed(Step step, int error) {
    return {Status::failed, step, error};
}

// A write may take only part of the data, so the loop goes on with the rest; on false, errno holds
// the reason.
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

FileCopyResult copy_regular_file(const fs::path& from, const fs::path& to,
                                 const FileCopyOptions& options) {
    const auto stop = [&] { return options.stop_requested && options.stop_requested(); };

    // Non-blocking, so that a FIFO cannot hold up the open.
    Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (in.get() < 0) return failed(Step::open, errno);
    struct stat st {};
    if (::fstat(in.get(), &st) != 0) return failed(Step::open, errno);
    if (!S_ISREG(st.st_mode)) return failed(Step::not_a_file, 0);
    // Regular files never block; the flag only kept a FIFO from holding up the open.
    ::fcntl(in.get(), F_SETFL, ::fcntl(in.get(), F_GETFL) & ~O_NONBLOCK);

    const mode_t mode = options.keep_mode ? (st.st_mode & 0777) : 0644;
    // For DI.HEX this is .DI.HEX.part in the same folder, since rename cannot cross file systems.
    const fs::path written =
        options.replace ? to.parent_path() / ("." + to.filename().string() + ".part") : to;
    // A leftover from an interrupted copy would make O_EXCL fail.
    if (options.replace) ::unlink(written.c_str());
    Fd out(::open(written.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode));
    if (out.get() < 0) return failed(Step::create, errno);
    // Callers build the result first, so errno is taken before unlink can change it.
    const auto give_up = [&](FileCopyResult result) {
        ::unlink(written.c_str());
        return result;
    };

    std::vector<char> buffer(kChunk);
    for (;;) {
        if (stop()) return give_up({Status::stopped});
        const ssize_t got = ::read(in.get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return give_up(failed(Step::read, errno));
        if (got == 0) break;
        if (!write_all(out.get(), buffer.data(), static_cast<std::size_t>(got)))
            return give_up(failed(Step::write, errno));
    }
    // The mode again: the process's umask may have narrowed the one given to open.
    if (options.keep_mode && ::fchmod(out.get(), mode) != 0)
        return give_up(failed(Step::set_mode, errno));
    if (::fsync(out.get()) != 0) return give_up(failed(Step::flush, errno));
    if (!out.close()) return give_up(failed(Step::close, errno));
    // The last chance to stop before the target is replaced.
    if (stop()) return give_up({Status::stopped});
    if (options.replace && ::rename(written.c_str(), to.c_str()) != 0)
        return give_up(failed(Step::rename, errno));
    return {Status::copied};
}

}  // namespace orvane
