/*
 * Lets one program run per settings file and lets a later start ask the running one to raise
 * itself. acquire() takes a lock on a file beside the settings; whoever fails to get it can call
 * raise_running(), which connects to the abstract socket that the holder opened with listen().
 * Both names come from the same absolute path, so starts with different settings do not meet. The
 * kernel drops the lock when its process ends, so a lock file left behind blocks nobody.
 */
#include "dryer/app/single_instance.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <thread>

namespace orvane {
namespace {

// Long enough for a first instance that started at the same moment to reach its loop on a
// loaded machine.
constexpr std::chrono::seconds kRaisePatience{10};

// The name in the abstract namespace: a leading zero byte, then the name, not terminated.
socklen_t abstract_address(const std::string& name, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    const std::size_t n = std::min(name.size(), sizeof address.sun_path - 1);
    std::memcpy(address.sun_path + 1, name.data(), n);
    // The length is part of an abstract name, so both sides must pass the exact one. A name of 29
    // characters gives 2 + 1 + 29 = 32 on Linux; the full structure size would name another
    // socket.
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
}

// Anyone on the machine may use an abstract name: only the same user's knock counts.
bool same_user(int fd) {
    // The kernel fills in these credentials; the peer does not send them.
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

}  // namespace

SingleInstance::SingleInstance(const std::string& settings_file) {
    std::error_code ec;
    // Made absolute and normalised so that different spellings of one path, such as
    // conf/../settings.ini and settings.ini, give the same lock and socket name.
    const auto absolute = std::filesystem::absolute(settings_file, ec).lexically_normal();
    lock_file_ = absolute.string() + ".lock";
    // Twelve hex digits keep the name within sun_path however long the settings path is.
    const QByteArray hash = QCryptographicHash::hash(QByteArray::fromStdString(absolute.string()),
                                                     QCryptographicHash::Sha1)
                                .toHex()
                                .left(12);
    name_ = "OrvaneDryer-" + std::to_string(::getuid()) + "-" + hash.toStdString();
}

SingleInstance::~SingleInstance() {
    // The notifier must go before the descriptor it watches is closed.
    knocks_.reset();
    if (listen_fd_ >= 0) ::close(listen_fd_);
    if (fd_ >= 0) ::close(fd_);
}

bool SingleInstance::acquire() {
    fd_ = ::open(lock_file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
        // Without a lock file the program may still run: the result is true, and error_ tells why
        // there is no protection.
        error_ = "cannot make the lock file " + lock_file_ + ": " + std::strerror(errno) +
                 "; a second start will not be stopped";
        return true;
    }
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // F_SETLK does not wait. The lock lasts only while fd_ stays open, and closing any other
    // descriptor of this file in the process would drop it too.
    if (::fcntl(fd_, F_SETLK, &lock) == 0) return true;
    struct flock held {};
    held.l_type = F_WRLCK;
    held.l_whence = SEEK_SET;
    // If the holder has gone since the failed attempt, F_GETLK reports F_UNLCK and holder_ is left
    // as it was.
    if (::fcntl(fd_, F_GETLK, &held) == 0 && held.l_type != F_UNLCK) holder_ = held.l_pid;
    ::close(fd_);
    fd_ = -1;
    return false;
}

bool SingleInstance::raise_running() {
    sockaddr_un address;
    const socklen_t size = abstract_address(name_, address);
    const auto until = std::chrono::steady_clock::now() + kRaisePatience;
    // The holder has its lock before it listens, so a refused connection may only mean that it is
    // still starting; hence the retries every 100 ms.
    do {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0) {
            // The holder may already have closed its end: no SIGPIPE for that.
            [[maybe_unused]] const ssize_t n = ::send(fd, "raise\n", 6, MSG_NOSIGNAL);
            ::close(fd);
            // True means that the connection was made, not that the holder has acted on it.
            return true;
        }
        ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

bool SingleInstance::listen(std::function<void()> raise) {
    sockaddr_un address;
    const socklen_t size = abstract_address(name_, address);
    // Non-blocking, so that the accept loop below ends when no connection is left instead of
    // stalling the event loop.
    listen_fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listen_fd_ < 0) return false;
    if (::bind(listen_fd_, reinterpret_cast<const sockaddr*>(&address), size) != 0 ||
        ::listen(listen_fd_, 8) != 0) {
        ::close(listen_fd_);
        listen_fd_ = -1;
        return false;
    }
    knocks_ = std::make_unique<QSocketNotifier>(listen_fd_, QSocketNotifier::Read);
    // The connection itself is the request: its bytes are not read, and one from another user is
    // closed without effect.
    QObject::connect(knocks_.get(), &QSocketNotifier::activated, [this, raise] {
        int fd;
        while ((fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0) {
            const bool ours = same_user(fd);
            ::close(fd);
            if (ours) raise();
        }
    });
    return true;
}

}  // namespace orvane
