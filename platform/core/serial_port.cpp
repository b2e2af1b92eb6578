#include "platform/core/serial_port.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

namespace orvane {
namespace {

// Long enough for a slow peer to drain a full driver buffer, short enough that a dead peer
// cannot stall the link thread past one polling cycle by much.
constexpr std::chrono::milliseconds kWriteStall{500};

void make_raw(termios& t, bool with_parity) {
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF | IXANY | IGNPAR);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | CSTOPB | PARODD | PARENB | CRTSCTS);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    if (with_parity) {
        t.c_cflag |= PARENB;
        t.c_iflag |= INPCK;
    } else {
        t.c_iflag &= ~static_cast<tcflag_t>(INPCK);
    }
    // Both zero: read() returns at once with what is there.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, B38400);
    cfsetospeed(&t, B38400);
}

void apply_line_settings(int fd) {
    termios t{};
    if (tcgetattr(fd, &t) != 0) return;  // not a terminal: nothing to set
    termios wanted = t;
    make_raw(wanted, true);
    if (tcsetattr(fd, TCSANOW, &wanted) == 0) return;
    // Some drivers reject the whole set over parity alone; keep the rest then.
    wanted = t;
    make_raw(wanted, false);
    tcsetattr(fd, TCSANOW, &wanted);
}

// What a path names, told from its inode and, for a character device, from the kernel's
// device classes; nothing is opened, since opening some devices has effects of its own.
enum class Kind { absent, terminal, not_a_line, unknown_device };

Kind kind_of(const std::string& path, std::string* what) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return Kind::absent;
    auto say = [&](const char* text) {
        if (what) *what = text;
        return Kind::not_a_line;
    };
    if (S_ISDIR(st.st_mode)) return say("a folder");
    if (S_ISREG(st.st_mode)) return say("a regular file");
    if (S_ISFIFO(st.st_mode)) return say("a pipe");
    if (S_ISSOCK(st.st_mode)) return say("a socket");
    if (S_ISBLK(st.st_mode)) return say("a block device");
    if (!S_ISCHR(st.st_mode)) return say("not a device");
    const unsigned major = ::major(st.st_rdev);
    const unsigned minor = ::minor(st.st_rdev);
    std::error_code ec;
    const auto subsystem = std::filesystem::read_symlink(
        "/sys/dev/char/" + std::to_string(major) + ":" + std::to_string(minor) + "/subsystem", ec);
    if (!ec) {
        if (subsystem.filename() == "tty") return Kind::terminal;
        return say("a device that is not a terminal");
    }
    // Pseudo-terminal slaves have no entry of their own there.
    if (major >= 136 && major <= 143) return Kind::terminal;
    return Kind::unknown_device;
}

std::string group_of(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    group g{};
    group* found = nullptr;
    char buf[4096];
    if (::getgrgid_r(st.st_gid, &g, buf, sizeof buf, &found) != 0 || found == nullptr)
        return std::to_string(st.st_gid);
    return found->gr_name;
}

std::string user_name() {
    passwd p{};
    passwd* found = nullptr;
    char buf[4096];
    if (::getpwuid_r(::geteuid(), &p, buf, sizeof buf, &found) != 0 || found == nullptr)
        return "$USER";
    return found->pw_name;
}

// The process holding an advisory lock on the device, from the kernel's list of locks:
// "1: POSIX  ADVISORY  WRITE 4242 00:05:87 0 EOF".
pid_t lock_holder(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream in(line);
        std::string id, kind, mode, access, inode;
        long pid = 0;
        in >> id >> kind;
        if (kind == "->") continue;  // a waiter, not a holder
        in >> mode >> access >> pid >> inode;
        unsigned major = 0, minor = 0;
        unsigned long ino = 0;
        if (std::sscanf(inode.c_str(), "%x:%x:%lu", &major, &minor, &ino) != 3) continue;
        if (major == ::major(st.st_dev) && minor == ::minor(st.st_dev) && ino == st.st_ino &&
            pid > 0)
            return static_cast<pid_t>(pid);
    }
    return 0;
}

std::string process_name(pid_t pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

}  // namespace

std::string describe_open_error(const std::string& path, const PortOpenError& e) {
    const std::string line = "the serial line " + path;
    switch (e.code) {
        case ENOENT:
            return line + " does not exist";
        case EBUSY:
            if (e.holder <= 0) return line + " is in use by another program";
            {
                const std::string name = process_name(e.holder);
                return line + " is in use by process " + std::to_string(e.holder) +
                       (name.empty() ? "" : " (" + name + ")");
            }
        case EACCES:
        case EPERM:
            if (e.group.empty() || e.group == "root" || e.group == "0")
                return "no permission to use " + line + " (it belongs to root alone)";
            return "no permission to use " + line + ": join the group " + e.group +
                   " (usermod -aG " + e.group + " " + user_name() + ", then log in again)";
        case ENOTTY:
            return path + " is not a serial line";
        default:
            return "cannot open " + line + ": " + std::strerror(e.code);
    }
}

std::optional<std::string> not_a_serial_line(const std::string& path) {
    std::string what;
    switch (kind_of(path, &what)) {
        case Kind::absent:
        case Kind::terminal:
            return std::nullopt;
        case Kind::not_a_line:
            return path + " is not a serial line but " + what;
        case Kind::unknown_device:
            break;
    }
    // A device the kernel does not classify: only a terminal answers the terminal's calls.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    const bool terminal = ::isatty(fd) == 1;
    ::close(fd);
    if (terminal) return std::nullopt;
    return path + " is not a serial line but a device that is not a terminal";
}

SerialPort::~SerialPort() {
    close();
}

SerialPort::SerialPort(SerialPort&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      last_error_(std::exchange(other.last_error_, 0)),
      open_error_(std::exchange(other.open_error_, {})) {}

SerialPort& SerialPort::operator=(SerialPort&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        last_error_ = std::exchange(other.last_error_, 0);
        open_error_ = std::exchange(other.open_error_, {});
    }
    return *this;
}

bool SerialPort::open(const std::string& device_path) {
    close();
    auto fail = [&](int code, pid_t holder = 0) {
        open_error_ = {code, holder, code == EACCES || code == EPERM ? group_of(device_path) : ""};
        last_error_ = code;
        return false;
    };
    // Opening a file or another device read-write is never harmless; refuse before opening.
    if (kind_of(device_path, nullptr) == Kind::not_a_line) return fail(ENOTTY);
    int fd;
    do {
        fd = ::open(device_path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int code = errno;
        return fail(code, code == EBUSY ? lock_holder(device_path) : 0);
    }
    if (::isatty(fd) != 1) {
        ::close(fd);
        return fail(ENOTTY);
    }
    // The advisory lock stops a second program even where TIOCEXCL does not (root ignores
    // it), and names the holder.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_SETLK, &lock) != 0) {
        struct flock held {};
        held.l_type = F_WRLCK;
        held.l_whence = SEEK_SET;
        const pid_t holder =
            ::fcntl(fd, F_GETLK, &held) == 0 && held.l_type != F_UNLCK ? held.l_pid : 0;
        ::close(fd);
        return fail(EBUSY, holder);
    }
    ::ioctl(fd, TIOCEXCL);
    apply_line_settings(fd);
    // A frame the board sent before we opened (to a display that has since gone) would be
    // read as the answer to our first packet.
    tcflush(fd, TCIOFLUSH);
    fd_ = fd;
    last_error_ = 0;
    open_error_ = {};
    return true;
}

void SerialPort::close() {
    if (fd_ < 0) return;
    // The exclusive mark stays with the terminal while anyone else still holds it open (the
    // other end of a pseudo-terminal does); clear it so the line can be opened again.
    ::ioctl(fd_, TIOCNXCL);
    // Retrying close() after EINTR could close a descriptor another thread just opened.
    ::close(fd_);
    fd_ = -1;
}

std::size_t SerialPort::read(std::uint8_t* buf, std::size_t max) {
    if (fd_ < 0 || buf == nullptr) return 0;
    std::size_t got = 0;
    while (got < max) {
        const ssize_t r = ::read(fd_, buf + got, max - got);
        if (r > 0) {
            got += static_cast<std::size_t>(r);
            last_error_ = 0;
            continue;
        }
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK) last_error_ = errno;
        break;  // EAGAIN: nothing more has arrived; 0: end of file
    }
    return got;
}

std::size_t SerialPort::write(const std::uint8_t* data, std::size_t n) {
    if (fd_ < 0 || data == nullptr) return 0;
    const auto deadline = std::chrono::steady_clock::now() + kWriteStall;
    std::size_t sent = 0;
    while (sent < n) {
        const ssize_t w = ::write(fd_, data + sent, n - sent);
        if (w > 0) {
            sent += static_cast<std::size_t>(w);
            last_error_ = 0;
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            last_error_ = errno;
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd_, POLLOUT, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR) {
            last_error_ = errno;
            break;
        }
        if (ready > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0 &&
            (p.revents & POLLOUT) == 0) {
            last_error_ = EIO;
            break;
        }
    }
    return sent;
}

void SerialPort::purge() {
    if (fd_ < 0) return;
    tcflush(fd_, TCIOFLUSH);
}

std::size_t SerialPort::bytes_waiting() const {
    if (fd_ < 0) return 0;
    int n = 0;
    if (::ioctl(fd_, FIONREAD, &n) != 0 || n < 0) return 0;
    return static_cast<std::size_t>(n);
}

}  // namespace orvane
