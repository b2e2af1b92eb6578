#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/testing/child_process.h"

namespace orvane::testing {

// The board's end of a pseudo-terminal: the display opens slave_path() as its serial port,
// the test reads the display's packets and writes frames here.
class PtyBoard {
public:
    PtyBoard() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        termios t{};
        tcgetattr(master_, &t);
        cfmakeraw(&t);
        tcsetattr(master_, TCSANOW, &t);
        slave_path_ = ptsname(master_);
        // Hold the slave open so the master never sees a hang-up between opens.
        slave_ = ::open(slave_path_.c_str(), O_RDWR | O_NOCTTY);
        tcgetattr(slave_, &t);
        cfmakeraw(&t);
        tcsetattr(slave_, TCSANOW, &t);
    }
    ~PtyBoard() {
        if (slave_ >= 0) ::close(slave_);
        if (master_ >= 0) ::close(master_);
    }
    PtyBoard(const PtyBoard&) = delete;
    PtyBoard& operator=(const PtyBoard&) = delete;

    bool ok() const { return master_ >= 0 && slave_ >= 0; }
    const std::string& slave_path() const { return slave_path_; }

    void send(const std::vector<std::uint8_t>& bytes) const {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
    }

    // Waits, bounded, until n bytes from the board wait for the display. The held slave
    // descriptor shares the display's input queue, so this looks without a second open (the
    // display holds the line exclusively, and an open discards what waits).
    bool wait_until_waiting(std::size_t n) const {
        for (int i = 0; i < 2000; ++i) {
            int waiting = 0;
            if (::ioctl(slave_, FIONREAD, &waiting) == 0 && waiting >= static_cast<int>(n))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // Everything the display has written, waiting up to `wait` for the first byte and then
    // until the line is quiet.
    std::vector<std::uint8_t> receive(std::chrono::milliseconds wait = std::chrono::seconds(2)) {
        std::vector<std::uint8_t> out;
        int timeout = static_cast<int>(wait.count());
        for (;;) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, timeout) <= 0) return out;
            std::uint8_t buf[512];
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0) return out;
            out.insert(out.end(), buf, buf + n);
            timeout = 30;
        }
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slave_path_;
};

// A `dryer-sim display --pty` child process; its first output line is the slave path.
class SimProcess {
public:
    explicit SimProcess(std::vector<std::string> extra_args = {})
        : process_(DRYER_SIM_PATH, with_pty(std::move(extra_args)), /*read_output=*/true),
          slave_path_(process_.read_line()) {}

    const std::string& slave_path() const { return slave_path_; }
    // SIGTERM and the exit status (-1 when it did not exit normally).
    int stop() { return process_.terminate(); }

private:
    static std::vector<std::string> with_pty(std::vector<std::string> extra) {
        extra.insert(extra.begin(), {"display", "--pty"});
        return extra;
    }

    test::ChildProcess process_;
    std::string slave_path_;
};

}  // namespace orvane::testing
