#include "platform/core/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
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

}  // namespace

SerialPort::~SerialPort() {
    close();
}

SerialPort::SerialPort(SerialPort&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), last_error_(std::exchange(other.last_error_, 0)) {}

SerialPort& SerialPort::operator=(SerialPort&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        last_error_ = std::exchange(other.last_error_, 0);
    }
    return *this;
}

bool SerialPort::open(const std::string& device_path) {
    close();
    int fd;
    do {
        fd = ::open(device_path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        last_error_ = errno;
        return false;
    }
    apply_line_settings(fd);
    fd_ = fd;
    last_error_ = 0;
    return true;
}

void SerialPort::close() {
    if (fd_ < 0) return;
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
