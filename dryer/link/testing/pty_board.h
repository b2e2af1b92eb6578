#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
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

    // Waits until n bytes from the board wait for the display. The held slave descriptor shares
    // the display's input queue, so this looks without a second open (the display holds the
    // line exclusively, and an open discards what waits). False after a generous deadline.
    bool wait_until_waiting(std::size_t n) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            int waiting = 0;
            if (::ioctl(slave_, FIONREAD, &waiting) == 0 && waiting >= static_cast<int>(n))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    // The display's next packet, whole: its first byte gives its length, except the 4-byte
    // resync packet, which starts with 6, a length no other packet has. Waits as long as a
    // loaded machine may need and fails the test when the packet does not come whole.
    std::vector<std::uint8_t> receive(std::chrono::milliseconds wait = std::chrono::seconds(20)) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        std::vector<std::uint8_t> out;
        std::size_t expected = 1;
        while (out.size() < expected) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{master_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
                ADD_FAILURE() << "no whole packet from the display within " << wait.count()
                              << " ms: " << out.size() << " of " << expected << " bytes";
                return out;
            }
            // One byte at a time: what follows the packet belongs to the next one.
            std::uint8_t byte = 0;
            if (::read(master_, &byte, 1) != 1) continue;
            out.push_back(byte);
            if (out.size() == 1) expected = byte == kResyncFirstByte ? 4 : byte;
        }
        return out;
    }

    // The next packet if one starts within `wait`, else nothing; a packet that has started is
    // awaited whole, as receive() does. For a board that answers whenever the display speaks.
    std::vector<std::uint8_t> receive_if_any(std::chrono::milliseconds wait) {
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0) return {};
        return receive();
    }

private:
    static constexpr std::uint8_t kResyncFirstByte = 0x06;
    int master_ = -1;
    int slave_ = -1;
    std::string slave_path_;
};

// A `dryer-sim display --pty` child process; its first output line is the slave path.
class SimProcess {
public:
    explicit SimProcess(std::vector<std::string> extra_args = {})
        : process_(DRYER_SIM_PATH, with_pty(std::move(extra_args)), /*read_output=*/true),
          slave_path_(process_.read_line(std::chrono::seconds(30))) {}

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
