// dryer-sim: stands in for the dryer's Display I/O board on a pseudo-terminal or a serial port.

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
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sim/display_board.h"
#include "sim/nodes_options.h"
#include "sim/options.h"
#include "version.h"

namespace orvane::sim {
namespace {

using Clock = std::chrono::steady_clock;

// How long a reply may wait for room in the line's output buffer before it is dropped.
constexpr std::chrono::milliseconds kWriteTimeout{500};
// A display polls several times a second; this long without a packet, it has gone.
constexpr std::chrono::seconds kDisplayGone{2};

class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

struct Line {
    Fd fd;
    // The pty's own slave end, held so that the master never sees a hang-up while the display
    // is not connected or reconnects.
    Fd keep_open;
    std::string name;
};

std::string errno_text() {
    return std::strerror(errno);
}

std::optional<Line> open_pty(std::string& error) {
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
    Fd slave{::open(name.data(), O_RDWR | O_NOCTTY | O_CLOEXEC)};
    termios tio{};
    if (!slave || tcgetattr(slave.get(), &tio) != 0) {
        error = std::string("cannot open ") + name.data() + ": " + errno_text();
        return std::nullopt;
    }
    // Raw and without echo, or the display's packets would come straight back to it.
    cfmakeraw(&tio);
    cfsetispeed(&tio, B38400);
    cfsetospeed(&tio, B38400);
    if (tcsetattr(slave.get(), TCSANOW, &tio) != 0 ||
        fcntl(master.get(), F_SETFL, fcntl(master.get(), F_GETFL) | O_NONBLOCK) != 0) {
        error = "cannot configure the pseudo-terminal: " + errno_text();
        return std::nullopt;
    }
    return Line{std::move(master), std::move(slave), name.data()};
}

std::optional<Line> open_port(const std::string& path, std::string& error) {
    Fd fd{::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)};
    if (!fd) {
        error = "cannot open " + path + ": " + errno_text();
        return std::nullopt;
    }
    termios tio{};
    if (tcgetattr(fd.get(), &tio) == 0) {
        cfmakeraw(&tio);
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
    return Line{std::move(fd), Fd{}, path};
}

void write_all(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    const auto deadline = Clock::now() + kWriteTimeout;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) return;  // the frame is lost, as on a line
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return;
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, static_cast<int>(left.count()));
    }
}

// Collects stdin into lines.
class CommandReader {
public:
    // Appends the complete lines read; false once stdin has ended.
    bool read(int fd, std::vector<std::string>& lines) {
        std::array<char, 512> buf{};
        const ssize_t n = ::read(fd, buf.data(), buf.size());
        if (n < 0) return errno == EAGAIN || errno == EINTR;
        if (n == 0) {
            if (!partial_.empty()) lines.push_back(std::exchange(partial_, {}));
            return false;
        }
        for (ssize_t i = 0; i < n; ++i) {
            if (buf[static_cast<std::size_t>(i)] == '\n') {
                lines.push_back(std::exchange(partial_, {}));
            } else {
                partial_ += buf[static_cast<std::size_t>(i)];
            }
        }
        return true;
    }

private:
    std::string partial_;
};

int run(const SimOptions& options) {
    std::string error;
    std::optional<Line> line =
        options.link == SimOptions::Link::pty ? open_pty(error) : open_port(options.port, error);
    if (!line) {
        std::fprintf(stderr, "dryer-sim: %s\n", error.c_str());
        return 1;
    }

    // Signals arrive as readable data in the poll loop; no handler runs at all.
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, SIGTERM);
    sigaddset(&mask, SIGINT);
    sigprocmask(SIG_BLOCK, &mask, nullptr);
    Fd signals{signalfd(-1, &mask, SFD_NONBLOCK | SFD_CLOEXEC)};
    if (!signals) {
        std::fprintf(stderr, "dryer-sim: cannot watch signals: %s\n", errno_text().c_str());
        return 1;
    }
    std::signal(SIGPIPE, SIG_IGN);
    // Started in the background from a shell, reading the terminal then fails instead of
    // stopping the simulator, and it carries on without commands.
    std::signal(SIGTTIN, SIG_IGN);

    if (options.link == SimOptions::Link::pty) {
        std::printf("%s\n", line->name.c_str());
        std::fflush(stdout);
    }

    DisplayBoard board(options.board, Clock::now());
    CommandReader commands;
    bool reading_commands = true;
    std::array<std::uint8_t, 512> buffer{};

    auto last_packet = Clock::now();
    for (;;) {
        const auto now = Clock::now();
        board.advance(now);
        // A display killed without closing the line leaves the pty in exclusive mode, which a
        // real line loses with its last close but the slave end held here keeps: its next
        // start could not open the line. Once the display has gone quiet the mode is cleared.
        if (line->keep_open && now - last_packet >= kDisplayGone) {
            int exclusive = 0;
            if (::ioctl(line->keep_open.get(), TIOCGEXCL, &exclusive) == 0 && exclusive != 0)
                ::ioctl(line->keep_open.get(), TIOCNXCL);
        }
        auto wait = std::chrono::ceil<std::chrono::milliseconds>(board.next_wakeup(now) - now);
        if (line->keep_open) wait = std::min<std::chrono::milliseconds>(wait, kDisplayGone);
        const int timeout_ms = static_cast<int>(std::max<long long>(0, wait.count()));

        std::array<pollfd, 3> fds{{
            {line->fd.get(), POLLIN, 0},
            {signals.get(), POLLIN, 0},
            {reading_commands ? STDIN_FILENO : -1, POLLIN, 0},
        }};
        if (::poll(fds.data(), fds.size(), timeout_ms) < 0) {
            if (errno == EINTR) continue;
            std::fprintf(stderr, "dryer-sim: poll: %s\n", errno_text().c_str());
            return 1;
        }

        if (fds[1].revents != 0) return 0;

        if (fds[0].revents & POLLIN) {
            const ssize_t n = ::read(line->fd.get(), buffer.data(), buffer.size());
            if (n > 0) {
                last_packet = Clock::now();
                const auto reply = board.receive(
                    std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n)),
                    Clock::now());
                if (!reply.empty()) write_all(line->fd.get(), reply);
            }
        } else if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
            std::fprintf(stderr, "dryer-sim: lost %s\n", line->name.c_str());
            return 1;
        }

        if (reading_commands && fds[2].revents != 0) {
            std::vector<std::string> lines;
            reading_commands = commands.read(STDIN_FILENO, lines);
            for (const std::string& text : lines) {
                const CommandResult result = board.command(text);
                if (result.status == CommandResult::Status::quit) return 0;
                // Errors and reports both go to standard error: standard output names the
                // line, and the display that started the simulator stops reading it.
                std::size_t from = 0;
                while (from < result.message.size()) {
                    const std::size_t end = result.message.find('\n', from);
                    const std::string one = result.message.substr(from, end - from);
                    std::fprintf(stderr, "dryer-sim: %s\n", one.c_str());
                    if (end == std::string::npos) break;
                    from = end + 1;
                }
                // Under OrvaneDryer --simulate nothing reads standard output after the first
                // line; the typist sees standard error.
                if (!result.output.empty() &&
                    (std::printf("%s\n", result.output.c_str()) < 0 || std::fflush(stdout) != 0)) {
                    std::fprintf(stderr, "dryer-sim: %s\n", result.output.c_str());
                }
            }
        }
    }
}

}  // namespace
}  // namespace orvane::sim

int main(int argc, char** argv) {
    using namespace orvane::sim;
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "nodes")
        return run_nodes(std::span<const std::string_view>(args).subspan(1));
    const ParsedOptions parsed = parse_options(args);
    if (!parsed.options) {
        std::fprintf(stderr, "dryer-sim: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options->version) {
        std::printf("dryer-sim %s\n", orvane::kVersion);
        return 0;
    }
    if (parsed.options->help) {
        std::fwrite(usage().data(), 1, usage().size(), stdout);
        return 0;
    }
    return run(*parsed.options);
}
