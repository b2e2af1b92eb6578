// The dryer-sim program itself, over a real pseudo-terminal.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "dryer/model/frame_layout.h"
#include "sim/test_support.h"

extern char** environ;

namespace orvane::sim {
namespace {

using namespace std::chrono_literals;
using test::Bytes;
using Clock = std::chrono::steady_clock;

// Generous, for sanitizer builds on a loaded machine; a working simulator answers at once.
constexpr auto kPatience = 30s;  // a bound that only a hang reaches, even on a loaded machine

int remaining_ms(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<long long>(0, left.count()));
}

// Reads until `want` bytes have come or the time is up.
Bytes read_bytes(int fd, std::size_t want, std::chrono::milliseconds timeout) {
    Bytes out;
    const auto deadline = Clock::now() + timeout;
    while (out.size() < want) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, remaining_ms(deadline)) <= 0) break;
        std::uint8_t buf[512];
        const ssize_t n = ::read(fd, buf, std::min(sizeof buf, want - out.size()));
        if (n <= 0) break;
        out.insert(out.end(), buf, buf + n);
    }
    return out;
}

bool write_bytes(int fd, const Bytes& bytes) {
    return ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd& operator=(Fd&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Fd() { reset(); }
    int get() const { return fd_; }
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// dryer-sim started with its stdin, stdout and stderr on pipes; killed if a test leaves early.
class SimProcess {
public:
    explicit SimProcess(const std::vector<std::string>& args) {
        int in[2], out[2], err[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
        std::vector<std::string> argv_strings{DRYER_SIM_PATH};
        argv_strings.insert(argv_strings.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& s : argv_strings) argv.push_back(s.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, DRYER_SIM_PATH, &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        ::close(err[1]);
        stdin_ = Fd(in[1]);
        stdout_ = Fd(out[0]);
        stderr_ = Fd(err[0]);
    }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;
    ~SimProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    std::optional<std::string> read_line(const Fd& fd) {
        std::string line;
        const auto deadline = Clock::now() + kPatience;
        for (;;) {
            pollfd p{fd.get(), POLLIN, 0};
            if (::poll(&p, 1, remaining_ms(deadline)) <= 0) return std::nullopt;
            char c = 0;
            if (::read(fd.get(), &c, 1) != 1) return std::nullopt;
            if (c == '\n') return line;
            line += c;
        }
    }
    std::optional<std::string> read_stdout_line() { return read_line(stdout_); }
    std::optional<std::string> read_stderr_line() { return read_line(stderr_); }

    bool send_command(const std::string& line) {
        return ::write(stdin_.get(), line.data(), line.size()) == static_cast<ssize_t>(line.size());
    }
    void close_stdin() { stdin_.reset(); }

    // The wait status once the process has ended; empty if it is still running at the deadline.
    std::optional<int> wait_exit() {
        const auto deadline = Clock::now() + kPatience;
        while (Clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return status;
            }
            std::this_thread::sleep_for(10ms);
        }
        return std::nullopt;
    }

private:
    pid_t pid_ = -1;
    Fd stdin_;
    Fd stdout_;
    Fd stderr_;
};

int open_raw(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fd;
    termios tio{};
    if (tcgetattr(fd, &tio) == 0) {
        cfmakeraw(&tio);
        tcsetattr(fd, TCSANOW, &tio);
    }
    return fd;
}

// Sends a packet and returns the reply, as far as it comes.
Bytes exchange(int fd, const Bytes& packet) {
    if (!write_bytes(fd, packet)) return {};
    return read_bytes(fd, frame::kFrameSize, kPatience);
}

bool good_frame(const Bytes& f) {
    return f.size() == frame::kFrameSize && crc16_check(f.data(), frame::kDataSize);
}

class DryerSimProcess : public ::testing::Test {
protected:
    // A simulator that dies must fail the test, not kill it with SIGPIPE.
    static void SetUpTestSuite() { std::signal(SIGPIPE, SIG_IGN); }
};

TEST_F(DryerSimProcess, AnswersOnAPseudoTerminalTakesCommandsAndEndsOnSigterm) {
    SimProcess sim({"display", "--pty"});
    ASSERT_TRUE(sim.started());
    const auto path = sim.read_stdout_line();
    ASSERT_TRUE(path.has_value()) << "no pty path on stdout";
    Fd port(open_raw(*path));
    ASSERT_GE(port.get(), 0) << *path;

    // Exactly one frame, and no echo of our own bytes in front of it.
    Bytes reply = exchange(port.get(), test::kIdle);
    EXPECT_TRUE(good_frame(reply)) << reply.size() << " bytes";
    EXPECT_TRUE(read_bytes(port.get(), 1, 200ms).empty()) << "more than one frame";

    reply = exchange(port.get(), test::command({{frame::drying_mode.offset, {1}}}));
    ASSERT_TRUE(good_frame(reply));
    EXPECT_EQ(reply[frame::drying_mode.offset], 1);

    ASSERT_TRUE(write_bytes(port.get(), {0xFF, 0x13, 0x37, 0x00, 0x05}));
    EXPECT_TRUE(read_bytes(port.get(), 1, 300ms).empty()) << "garbage is not answered";
    EXPECT_TRUE(good_frame(exchange(port.get(), test::kIdle)));

    ASSERT_TRUE(sim.send_command("warn 4 5\n"));
    bool warned = false;
    for (const auto deadline = Clock::now() + kPatience; !warned && Clock::now() < deadline;) {
        reply = exchange(port.get(), test::kIdle);
        ASSERT_TRUE(good_frame(reply));
        warned = reply[185] == 5 && reply[186] == 4;
    }
    EXPECT_TRUE(warned) << "warning pair never reached the frame";

    // Without commands it goes on answering; closing our end of the pty does not upset it.
    sim.close_stdin();
    port.reset();
    Fd again(open_raw(*path));
    ASSERT_GE(again.get(), 0);
    EXPECT_TRUE(good_frame(exchange(again.get(), test::kIdle)));

    ASSERT_EQ(::kill(sim.pid(), SIGTERM), 0);
    const auto status = sim.wait_exit();
    ASSERT_TRUE(status.has_value()) << "still running after SIGTERM";
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

// A display killed (kill -9) with the line in exclusive mode: a real line loses the mode with
// its last close, and the display's next start must be able to open the simulator's line too.
TEST_F(DryerSimProcess, ALineLeftExclusiveByADisplayThatDiedCanBeOpenedAgain) {
    SimProcess sim({"display", "--pty"});
    ASSERT_TRUE(sim.started());
    const auto path = sim.read_stdout_line();
    ASSERT_TRUE(path.has_value()) << "no pty path on stdout";
    const auto exclusive = [](int fd) {
        int on = -1;
        return ::ioctl(fd, TIOCGEXCL, &on) == 0 ? on : -1;
    };
    {
        Fd port(open_raw(*path));
        ASSERT_GE(port.get(), 0) << *path;
        ASSERT_EQ(::ioctl(port.get(), TIOCEXCL), 0);
        // A display that talks keeps its line to itself.
        EXPECT_TRUE(good_frame(exchange(port.get(), test::kIdle)));
        EXPECT_EQ(exclusive(port.get()), 1);
    }  // gone without TIOCNXCL, as after kill -9

    // Root may open an exclusive line; anyone else only once the mode is gone.
    bool cleared = false;
    for (const auto deadline = Clock::now() + kPatience; !cleared && Clock::now() < deadline;) {
        Fd again(open_raw(*path));
        cleared = again.get() >= 0 && exclusive(again.get()) == 0;
        if (!cleared) std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(cleared) << "the line stays exclusive";
    Fd next(open_raw(*path));
    ASSERT_GE(next.get(), 0);
    EXPECT_TRUE(good_frame(exchange(next.get(), test::kIdle)));
}

TEST_F(DryerSimProcess, QuitCommandEndsItCleanly) {
    SimProcess sim({"display"});
    ASSERT_TRUE(sim.started());
    ASSERT_TRUE(sim.read_stdout_line().has_value());
    ASSERT_TRUE(sim.send_command("bogus\nquit\n"));
    const auto error = sim.read_stderr_line();
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("bogus"), std::string::npos);
    const auto status = sim.wait_exit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

TEST_F(DryerSimProcess, WrongOptionGivesOneLineAndExitStatus2) {
    SimProcess sim({"display", "--fans", "5"});
    ASSERT_TRUE(sim.started());
    const auto error = sim.read_stderr_line();
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("--fans"), std::string::npos);
    const auto status = sim.wait_exit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 2);
    EXPECT_FALSE(sim.read_stderr_line().has_value()) << "one line only";
}

}  // namespace
}  // namespace orvane::sim
