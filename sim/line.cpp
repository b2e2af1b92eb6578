/*
 * Opens the simulator's end of the line, sets it non-blocking and runs the wait that the simulator
 * loops are built on. start_sim_run opens a pty or a port, routes SIGTERM and SIGINT into a
 * descriptor and hands both back in a SimRun. The loop then calls wait again and again and sends
 * its answers with write_line. Descriptors are owned by Fd throughout, so an early return closes
 * whatever had been opened by then.
 */
#include "sim/line.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace orvane::sim {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kWriteTimeout{500};

std::string errno_text() {
    return std::strerror(errno);
}

}  // namespace

// Closes the descriptor held so far before taking over the other's. Without the self check, reset
// would close the very descriptor that is to be kept.
Fd& Fd::operator=(Fd&& other) noexcept {
    if (this != &other) {
        reset();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

// -1 marks an empty Fd, so a second call, or the destructor after it, closes nothing.
void Fd::reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void SimLine::clear_exclusive() const {
    if (!keep_open) return;
    int exclusive = 0;
    if (::ioctl(keep_open.get(), TIOCGEXCL, &exclusive) == 0 && exclusive != 0)
        ::ioctl(keep_open.get(), TIOCNXCL);
}

std::optional<SimLine> open_sim_pty(std::string& error) {
    Fd master{posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC)};
    if (!master) {
        error = "cannot create a pseudo-terminal: " + errno_text();
        return std::nullopt;
    }
    std::array<char, 256> name{};
    if (grantpt(master.get()) != 0 || unlockpt(master.get()) != 0 ||
        ptsname_r(master.get(), name.data(), name.size()) != 0) {
        error = "cannot set up the pseudo-terminal: " + errno_text();
        return std::nullopt;
    }
    // The slave can be opened only after unlockpt. O_NOCTTY keeps it from becoming the simulator's
    // controlling terminal.
    Fd slave{::open(name.data(), O_RDWR | O_NOCTTY | O_CLOEXEC)};
    termios tio{};
    if (!slave || tcgetattr(slave.get(), &tio) != 0) {
        error = std::string("cannot open ") + name.data() + ": " + errno_text();
        return std::nullopt;
    }
    // Raw and without echo, or the program's packets would come straight back to it.
    cfmakeraw(&tio);
    cfsetispeed(&tio, B38400);
    cfsetospeed(&tio, B38400);
    if (tcsetattr(slave.get(), TCSANOW, &tio) != 0 ||
        fcntl(master.get(), F_SETFL, fcntl(master.get(), F_GETFL) | O_NONBLOCK) != 0) {
        error = "cannot configure the pseudo-terminal: " + errno_text();
        return std::nullopt;
    }
    return SimLine{std::move(master), std::move(slave), name.data()};
}

std::optional<SimLine> open_sim_port(const std::string& path, std::string& error) {
    Fd fd{::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)};
    if (!fd) {
        error = "cannot open " + path + ": " + errno_text();
        return std::nullopt;
    }
    termios tio{};
    if (tcgetattr(fd.get(), &tio) == 0) {
        cfmakeraw(&tio);
        // The size bits are a field, so they are cleared before CS8 is set; PARENB with PARODD
        // cleared means even parity.
        tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARODD | CSTOPB);
        tio.c_cflag |= CS8 | PARENB | CLOCAL | CREAD;
        tio.c_iflag |= INPCK;
        tio.c_cc[VMIN] = 0;
        tio.c_cc[VTIME] = 0;
        cfsetispeed(&tio, B38400);
        cfsetospeed(&tio, B38400);
        // A device that refuses part of this (parity on a pty) is used as far as it goes.
        tcsetattr(fd.get(), TCSANOW, &tio);
    }
    return SimLine{std::move(fd), Fd{}, path};
}

std::optional<SimRun> start_sim_run(bool pty, const std::string& port) {
    std::string error;
    std::optional<SimLine> line = pty ? open_sim_pty(error) : open_sim_port(port, error);
    if (!line) {
        std::fprintf(stderr, "dryer-sim: %s\n", error.c_str());
        return std::nullopt;
    }

    // Signals arrive as readable data in the poll loop; no handler runs at all.
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, SIGTERM);
    sigaddset(&mask, SIGINT);
    // A signalfd delivers only signals that are blocked; unblocked, SIGTERM would end the process
    // by its default action.
    sigprocmask(SIG_BLOCK, &mask, nullptr);
    Fd signals{signalfd(-1, &mask, SFD_NONBLOCK | SFD_CLOEXEC)};
    if (!signals) {
        std::fprintf(stderr, "dryer-sim: cannot watch signals: %s\n", errno_text().c_str());
        return std::nullopt;
    }
    std::signal(SIGPIPE, SIG_IGN);
    // Started in the background from a shell, reading the terminal then fails instead of
    // stopping the simulator, and it carries on without commands.
    std::signal(SIGTTIN, SIG_IGN);

    // Printed last, so a path on standard output means that the setup succeeded. The flush matters
    // when output is a pipe, which is buffered: the reader would otherwise wait for the path.
    if (pty) {
        std::printf("%s\n", line->name.c_str());
        std::fflush(stdout);
    }
    return SimRun{std::move(*line), std::move(signals)};
}

std::optional<int> SimRun::wait(int timeout_ms, std::span<std::uint8_t> buffer,
                                std::size_t& received, std::vector<std::string>& commands) {
    received = 0;
    // poll skips a negative descriptor, which takes the third entry out once commands have ended.
    // At end of input it would otherwise be ready at once every time, and the loop would spin.
    std::array<pollfd, 3> fds{{
        {line.fd.get(), POLLIN, 0},
        {signals.get(), POLLIN, 0},
        {reading_commands ? STDIN_FILENO : -1, POLLIN, 0},
    }};
    if (::poll(fds.data(), fds.size(), timeout_ms) < 0) {
        if (errno == EINTR) return std::nullopt;
        std::fprintf(stderr, "dryer-sim: poll: %s\n", errno_text().c_str());
        return 1;
    }
    if (fds[1].revents != 0) return 0;

    if (fds[0].revents & POLLIN) {
        const ssize_t n = ::read(line.fd.get(), buffer.data(), buffer.size());
        if (n > 0) received = static_cast<std::size_t>(n);
    } else if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
        std::fprintf(stderr, "dryer-sim: lost %s\n", line.name.c_str());
        return 1;
    }

    if (reading_commands && fds[2].revents != 0)
        reading_commands = reader.read(STDIN_FILENO, commands);
    return std::nullopt;
}

void write_line(int fd, const std::vector<unsigned char>& bytes) {
    std::size_t done = 0;
    // Set once for the whole frame, so partial writes do not extend it. It works only on a
    // non-blocking descriptor, which both open functions provide; a blocking write could outlast
    // it.
    const auto deadline = Clock::now() + kWriteTimeout;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) return;  // the frame is lost, as on a line
        // Rounded up, because 0.4 ms cut to 0 would give up early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return;
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, static_cast<int>(left.count()));
    }
}

// Reads once per call, so it does not block after poll has reported the input ready. "qu" in one
// call and "it" with a newline in the next give the single line "quit", as partial_ keeps the
// start.
bool LineReader::read(int fd, std::vector<std::string>& lines) {
    std::array<char, 512> buf{};
    const ssize_t n = ::read(fd, buf.data(), buf.size());
    if (n < 0) return errno == EAGAIN || errno == EINTR;
    if (n == 0) {
        // Input that ends without a newline still yields its last line.
        if (!partial_.empty()) lines.push_back(std::exchange(partial_, {}));
        return false;
    }
    for (ssize_t i = 0; i < n; ++i) {
        const char c = buf[static_cast<std::size_t>(i)];
        if (c == '\n') {
            lines.push_back(std::exchange(partial_, {}));
        } else {
            partial_ += c;
        }
    }
    return true;
}

}  // namespace orvane::sim
