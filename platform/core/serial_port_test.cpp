/*
 * Checks SerialPort against a Linux pseudo-terminal: the test keeps the master end and plays the
 * device, while the port opens the slave end by its path. The fixture hands over a fresh pair with
 * the port already open; the SerialPortOpen tests set up their own, because they look at what
 * happens before, during or instead of a successful open. Data crosses from one end to the other
 * with a delay and the port's reads do not block, so the helpers poll against a deadline instead
 * of trusting a single read. Line settings are read back through the master, since the port holds
 * the slave exclusively.
 */
#include "platform/core/serial_port.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/testing/file_permissions.h"

namespace orvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Bytes cross a pty asynchronously, so every receive is a bounded polling loop.
constexpr auto kPatience = std::chrono::seconds(30);  // only a hang reaches it

// Owns the master end of a pair. A constructor cannot fail a test by return value, so a setup step
// that fails leaves slave_path_ empty and ok() reports it; the destructor still closes a master
// that was opened.
class Pty {
public:
    Pty() {
        // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal.
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        // The slave cannot be opened until the master has been unlocked, so this comes before the
        // path is handed out.
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        char name[256];
        if (ptsname_r(master_, name, sizeof name) != 0) return;
        // Termios calls on a Linux pty master act on the slave's line. Start it cooked and set
        // wrong everywhere, so every raw setting seen later is the port's own doing.
        termios t{};
        if (tcgetattr(master_, &t) != 0) return;
        t.c_iflag |= ICRNL | IXON | ISTRIP;
        t.c_oflag |= OPOST | ONLCR;
        t.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
        // CSIZE covers more than one bit, so it is cleared first: or-ing CS7 onto CS8 would still
        // read as CS8.
        t.c_cflag = (t.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | CS7 | CSTOPB | PARODD;
        t.c_cc[VMIN] = 1;
        cfsetispeed(&t, B9600);
        cfsetospeed(&t, B9600);
        if (tcsetattr(master_, TCSANOW, &t) != 0) return;
        // Set last, so a path that is not empty means that the earlier steps succeeded.
        slave_path_ = name;
    }
    ~Pty() {
        if (master_ >= 0) ::close(master_);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    bool ok() const { return !slave_path_.empty(); }
    // The line's settings as the slave has them (termios calls on the master reach the slave),
    // read without a second open of the slave, which the port holds exclusively.
    termios line_settings() const {
        // If the call fails, the zeroed struct comes back, and the checks for CS8 and the speed
        // reject it.
        termios t{};
        tcgetattr(master_, &t);
        return t;
    }
    const std::string& slave_path() const { return slave_path_; }

    // A write may take only part of the data, so the loop goes on from where it stopped. A failed
    // ASSERT here leaves send() but not the calling test, which runs on with the failure recorded.
    void send(const Bytes& b) const {
        std::size_t done = 0;
        while (done < b.size()) {
            const ssize_t w = ::write(master_, b.data() + done, b.size() - done);
            ASSERT_GT(w, 0);
            done += static_cast<std::size_t>(w);
        }
    }

    // May return more than n bytes, since a read takes whatever is there up to 512; a caller that
    // compares the whole result thus notices a surplus. On timeout the result is short.
    Bytes receive(std::size_t n) const {
        Bytes out;
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (out.size() < n && std::chrono::steady_clock::now() < deadline) {
            pollfd p{master_, POLLIN, 0};
            // Short 50 ms waits let the loop look at the deadline again even when nothing arrives.
            if (::poll(&p, 1, 50) <= 0) continue;
            std::uint8_t buf[512];
            const ssize_t r = ::read(master_, buf, sizeof buf);
            // On Linux a read from the master fails once the slave has been closed, so waiting
            // longer would bring nothing.
            if (r <= 0) break;
            out.insert(out.end(), buf, buf + r);
        }
        return out;
    }

private:
    int master_ = -1;
    std::string slave_path_;
};

// The port's counterpart of Pty::receive. For n = 3 the buffer has 19 bytes; while fewer than n
// have arrived, more than 16 are still free, so the port is not asked for zero bytes.
Bytes receive(SerialPort& port, std::size_t n) {
    Bytes out(n + 16);  // room to notice bytes beyond those expected
    std::size_t got = 0;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (got < n && std::chrono::steady_clock::now() < deadline) {
        const std::size_t r = port.read(out.data() + got, out.size() - got);
        got += r;
        if (r == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Cut to what really came, so a timeout shows up as a length mismatch in the caller's
    // comparison.
    out.resize(got);
    return out;
}

// Watches the input queue without taking anything from it, for tests that need the bytes to be
// there but unread. False means that the deadline passed first.
bool wait_until_waiting(const SerialPort& port, std::size_t n) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (port.bytes_waiting() < n) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Gives 3, 10, 17 and so on, wrapping at 256: index 36 gives 255 and index 37 gives 6. As 7 and
// 256 share no factor, a value returns only after 256 bytes, so lost or shifted bytes show. The
// values include control characters such as 0x03, 0x0A and 0x11.
Bytes pattern(std::size_t n) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return b;
}

class SerialPortTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running on a port that is not open.
    void SetUp() override {
        ASSERT_TRUE(pty_.ok());
        ASSERT_TRUE(port_.open(pty_.slave_path()));
    }
    // Declared before the port, so it is destroyed after it: the port closes while its master
    // still exists.
    Pty pty_;
    SerialPort port_;
};

TEST_F(SerialPortTest, ReadReturnsTheBytesTheMasterSentUnchanged) {
    // Characters a cooked terminal would act on must arrive as plain data.
    const struct {
        const char* what;
        Bytes data;
    } cases[] = {
        {"one byte", {0x41}},
        {"terminal control characters",
         {0x03, 0x04, 0x0A, 0x0D, 0x11, 0x13, 0x15, 0x17, 0x1A, 0x1C, 0x7F, 0xFF, 0x00}},
        {"a status frame's length", pattern(302)},
        {"a large packet", pattern(1000)},
    };
    // The cases share one open port, so a surplus byte that one case leaves behind turns up at the
    // start of the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pty_.send(c.data);
        EXPECT_EQ(receive(port_, c.data.size()), c.data);
    }
}

TEST_F(SerialPortTest, ReadWithNothingWaitingReturnsZero) {
    std::uint8_t buf[16];
    EXPECT_EQ(port_.read(buf, sizeof buf), 0u);

    pty_.send({1, 2, 3});
    ASSERT_EQ(receive(port_, 3), (Bytes{1, 2, 3}));
    EXPECT_EQ(port_.read(buf, sizeof buf), 0u);
    // Finding no data is not a failure, so it must leave no error that would make the link reopen
    // the port.
    EXPECT_EQ(port_.last_error(), 0);
}

TEST_F(SerialPortTest, ReadStopsAtMaxAndLeavesTheRestWaiting) {
    const Bytes sent = pattern(40);
    pty_.send(sent);
    // Without this wait a short read could just mean that the bytes were still on their way. With
    // 40 queued, reading 10 must leave exactly 30.
    ASSERT_TRUE(wait_until_waiting(port_, 40));
    std::uint8_t buf[10];
    ASSERT_EQ(port_.read(buf, sizeof buf), 10u);
    EXPECT_EQ(Bytes(buf, buf + 10), Bytes(sent.begin(), sent.begin() + 10));
    EXPECT_EQ(port_.bytes_waiting(), 30u);
}

// With the output processing that Pty switches on, 0x0A would leave as 0x0D 0x0A and the four-byte
// packet would arrive as five.
TEST_F(SerialPortTest, WriteDeliversWholePacketsToTheMaster) {
    for (const Bytes& packet : {Bytes{0x0A, 0x0D, 0x09, 0x00}, pattern(1000)}) {
        SCOPED_TRACE(packet.size());
        // Nothing drains the master during this call, so the whole packet has to fit into the
        // terminal's buffer.
        EXPECT_EQ(port_.write(packet.data(), packet.size()), packet.size());
        EXPECT_EQ(pty_.receive(packet.size()), packet);
    }
}

TEST_F(SerialPortTest, PurgeDiscardsInputThatHasArrived) {
    pty_.send(pattern(50));
    // The bytes must be in the queue before the purge; later arrivals would survive it and fail
    // the test at random.
    ASSERT_TRUE(wait_until_waiting(port_, 50));

    port_.purge();

    EXPECT_EQ(port_.bytes_waiting(), 0u);
    std::uint8_t buf[64];
    EXPECT_EQ(port_.read(buf, sizeof buf), 0u);
    // The line still works after a purge.
    pty_.send({9, 8, 7});
    EXPECT_EQ(receive(port_, 3), (Bytes{9, 8, 7}));
}

TEST_F(SerialPortTest, OpenAppliesRawLineSettings) {
    const termios t = pty_.line_settings();

    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & (CSTOPB | PARODD), 0u);
    // CREAD enables the receiver, and CLOCAL makes the line ignore modem control signals, so a
    // cable without carrier detect still works.
    EXPECT_NE(t.c_cflag & CREAD, 0u);
    EXPECT_NE(t.c_cflag & CLOCAL, 0u);
    EXPECT_NE(t.c_iflag & INPCK, 0u);
    // A Linux pty clears PARENB whatever is asked, so parity itself cannot be checked here.
    EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | IGNCR | IXON | ISTRIP), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    // With VMIN and VTIME both 0 a read returns at once with what is there, which the polling link
    // relies on.
    EXPECT_EQ(t.c_cc[VMIN], 0);
    EXPECT_EQ(t.c_cc[VTIME], 0);
    EXPECT_EQ(cfgetispeed(&t), static_cast<speed_t>(B38400));
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B38400));
}

// A moved-from port has to report itself closed, or two objects would own and close one
// descriptor. The bytes read at the end show that the same line survived both moves.
TEST_F(SerialPortTest, MoveHandsOverTheOpenPort) {
    SerialPort moved(std::move(port_));
    EXPECT_FALSE(port_.is_open());
    ASSERT_TRUE(moved.is_open());

    SerialPort assigned;
    assigned = std::move(moved);
    EXPECT_FALSE(moved.is_open());
    pty_.send({5, 6});
    EXPECT_EQ(receive(assigned, 2), (Bytes{5, 6}));
}

TEST_F(SerialPortTest, CloseThenReopenByPath) {
    port_.close();
    EXPECT_FALSE(port_.is_open());
    std::uint8_t b = 1;
    EXPECT_EQ(port_.write(&b, 1), 0u);
    EXPECT_EQ(port_.read(&b, 1), 0u);

    // Pty keeps the master open, so the path stays valid after the close; a hold left behind by
    // close() would make this open fail.
    ASSERT_TRUE(port_.open(pty_.slave_path()));
    pty_.send({4});
    EXPECT_EQ(receive(port_, 1), (Bytes{4}));
}

TEST(SerialPortOpen, FailsForAMissingDevice) {
    SerialPort port;
    EXPECT_FALSE(port.open("/nonexistent/ttyS0"));
    EXPECT_FALSE(port.is_open());
    // A failed open is reported through last_error() as well as open_error().
    EXPECT_NE(port.last_error(), 0);
    std::uint8_t b = 0;
    EXPECT_EQ(port.read(&b, 1), 0u);
    EXPECT_EQ(port.write(&b, 1), 0u);
    EXPECT_EQ(port.bytes_waiting(), 0u);
}

TEST(SerialPortOpen, WhatWaitedOnTheLineBeforeTheOpenIsDiscarded) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    // Hold the slave so what the master sends waits on the line, as a board's last answer
    // waits for a display that has gone.
    const int held = ::open(pty.slave_path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    termios raw{};
    ASSERT_EQ(tcgetattr(held, &raw), 0);
    // In line mode, input is held back until a newline and control characters are acted on, so the
    // count would not reach 302.
    cfmakeraw(&raw);
    ASSERT_EQ(tcsetattr(held, TCSANOW, &raw), 0);
    pty.send(pattern(302));
    int waiting = 0;
    for (int i = 0; i < 3000 && waiting < 302; ++i) {
        if (::ioctl(held, FIONREAD, &waiting) != 0) waiting = 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Proves that there was something to discard; otherwise the zero after the open would mean
    // nothing.
    ASSERT_EQ(waiting, 302);
    SerialPort port;
    // `held` set no exclusive mode and took no lock, so the port can open the line beside it.
    ASSERT_TRUE(port.open(pty.slave_path()));
    EXPECT_EQ(port.bytes_waiting(), 0u);
    pty.send({1, 2});
    EXPECT_EQ(receive(port, 2), (Bytes{1, 2}));
    port.close();
    ::close(held);
}

std::string content_of(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What can never be a serial line is refused without being opened for writing; what may become
// one (not there yet, not permitted yet) is left for the link to wait for.
TEST(SerialPortOpen, OnlyATerminalIsALine) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("orvane-port-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Named like a serial device, so the refusal has to come from what the file is.
    const fs::path file = dir / "ttyS0";
    std::ofstream(file) << "settings that must stay\n";
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Pty pty;
    ASSERT_TRUE(pty.ok());

    // /dev/null is a character device, as a serial line is, so the file type alone does not settle
    // that case.
    const struct {
        std::string path;
        const char* reason;  // nullptr: may be a line
    } cases[] = {
        {file.string(), "is not a serial line but a regular file"},
        {dir.string(), "is not a serial line but a folder"},
        {"/dev/null", "is not a serial line but a device that is not a terminal"},
        {fifo.string(), "is not a serial line but a pipe"},
        {(dir / "missing").string(), nullptr},
        {pty.slave_path(), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto refused = not_a_serial_line(c.path);
        if (c.reason == nullptr) {
            EXPECT_EQ(refused, std::nullopt);
            continue;
        }
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(*refused, c.path + " " + c.reason);
        SerialPort port;
        EXPECT_FALSE(port.open(c.path));
        EXPECT_EQ(port.open_error().code, ENOTTY);
        EXPECT_EQ(describe_open_error(c.path, port.open_error()), c.path + " is not a serial line");
    }
    // An open that truncated the file, or settings written to it, would show here.
    EXPECT_EQ(content_of(file), "settings that must stay\n");
    fs::remove_all(dir);
}

// The holder has to be another process, because the test checks that its process id is reported.
// The `ready` pipe carries the child's answer back, and `release` keeps the child alive until the
// parent has finished checking.
TEST(SerialPortOpen, ASecondProgramIsToldWhoHoldsTheLine) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // The child leaves through _exit, so it does not run the parent's test teardown; the
        // kernel closes its port.
        SerialPort port;
        char c = port.open(pty.slave_path()) ? 'y' : 'n';
        if (::write(ready[1], &c, 1) != 1) ::_exit(1);
        if (::read(release[0], &c, 1) < 0) ::_exit(1);
        ::_exit(0);
    }
    char c = 0;
    // Blocks until the child has tried its open, so the parent cannot take the line first.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');

    SerialPort second;
    // Linux lets a process with CAP_SYS_ADMIN past TIOCEXCL, so under root the advisory lock has
    // to refuse this.
    EXPECT_FALSE(second.open(pty.slave_path()));
    EXPECT_EQ(second.open_error().code, EBUSY);
    EXPECT_EQ(second.open_error().holder, holder);
    // rfind(text, 0) == 0 means "starts with": what follows the bracket is left unchecked.
    EXPECT_EQ(describe_open_error(pty.slave_path(), second.open_error())
                  .rfind("the serial line " + pty.slave_path() + " is in use by process " +
                             std::to_string(holder) + " (",
                         0),
              0u)
        << describe_open_error(pty.slave_path(), second.open_error());

    ASSERT_EQ(::write(release[1], "x", 1), 1);
    // Once the child has been reaped its descriptors are closed, so the same object can now open
    // the line.
    ASSERT_EQ(::waitpid(holder, nullptr, 0), holder);
    EXPECT_TRUE(second.open(pty.slave_path()));
    for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
}

// The errors are built by hand as code, holder and group, so no such device needs to exist.
TEST(SerialPortOpen, EachFailureIsToldWithWhatToDo) {
    const std::string p = "/dev/ttyUSB0";
    EXPECT_EQ(describe_open_error(p, {ENOENT, 0, ""}),
              "the serial line /dev/ttyUSB0 does not exist");
    const std::string denied = describe_open_error(p, {EACCES, 0, "dialout"});
    EXPECT_EQ(denied.rfind("no permission to use the serial line /dev/ttyUSB0: join the group "
                           "dialout (usermod -aG dialout ",
                           0),
              0u)
        << denied;
    // For the group root the advice to join the group is left out.
    EXPECT_EQ(describe_open_error(p, {EACCES, 0, "root"}),
              "no permission to use the serial line /dev/ttyUSB0 (it belongs to root alone)");
    // Holder 0 stands for "not found", so no process is named.
    EXPECT_EQ(describe_open_error(p, {EBUSY, 0, ""}),
              "the serial line /dev/ttyUSB0 is in use by another program");
    EXPECT_EQ(describe_open_error(p, {EIO, 0, ""}),
              "cannot open the serial line /dev/ttyUSB0: Input/output error");
}

TEST(SerialPortOpen, APermissionFailureNamesTheDevicesGroup) {
    Pty pty;
    ASSERT_TRUE(pty.ok());
    ASSERT_EQ(::chmod(pty.slave_path().c_str(), 0), 0);
    struct stat st {};
    ASSERT_EQ(::stat(pty.slave_path().c_str(), &st), 0);
    SerialPort port;
    {
        // Root passes mode 0 unhindered, so the overriding capabilities are dropped for this block
        // and return at its end.
        test::FileModesApply modes;
        ASSERT_TRUE(modes.effective());
        EXPECT_FALSE(port.open(pty.slave_path()));
    }
    EXPECT_EQ(port.open_error().code, EACCES);
    // getgrgid returns shared storage that a later lookup may overwrite, so it is called after the
    // port's open.
    const group* g = ::getgrgid(st.st_gid);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(port.open_error().group, g->gr_name);
    ASSERT_EQ(::chmod(pty.slave_path().c_str(), 0600), 0);
    EXPECT_TRUE(port.open(pty.slave_path()));
}

}  // namespace
}  // namespace orvane
