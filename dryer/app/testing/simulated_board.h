#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sim/display_board.h"

namespace orvane::test {

using Steady = std::chrono::steady_clock;

// The Display I/O board, simulated in the test's own process on the board's end of a
// pseudo-terminal: it answers every packet, notes when each came, and takes the simulator's
// commands ("warn 4 5", "mode batch").
class SimulatedBoard {
public:
    SimulatedBoard() : board_(sim::BoardOptions{}, Steady::now()) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        port_ = ptsname(master_);
        // Held open so the master never sees a hang-up while the display is not connected.
        slave_ = ::open(port_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios t{};
        tcgetattr(slave_, &t);
        cfmakeraw(&t);
        tcsetattr(slave_, TCSANOW, &t);
        thread_ = std::thread([this] { run(); });
    }
    ~SimulatedBoard() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (slave_ >= 0) ::close(slave_);
        if (master_ >= 0) ::close(master_);
    }

    const std::string& port() const { return port_; }
    // Returns what the command prints ("show calibration").
    std::string command(const std::string& line) {
        std::lock_guard lock(mutex_);
        const sim::CommandResult result = board_.command(line);
        change_sent_.reset();
        change_waiting_ = true;
        return result.output;
    }
    // When the first frame after the last command went out: the change reached the line.
    std::optional<Steady::time_point> change_sent() const {
        std::lock_guard lock(mutex_);
        return change_sent_;
    }
    // Packets from the display so far, and whether any of them asked for a resync.
    std::size_t packets() const {
        std::lock_guard lock(mutex_);
        return arrivals_.size();
    }
    bool resync_seen() const {
        std::lock_guard lock(mutex_);
        return resync_seen_;
    }
    std::vector<Steady::time_point> arrivals() const {
        std::lock_guard lock(mutex_);
        return arrivals_;
    }

private:
    void run() {
        while (!stop_) {
            pollfd p{master_, POLLIN, 0};
            const int ready = ::poll(&p, 1, 50);
            std::lock_guard lock(mutex_);
            board_.advance(Steady::now());
            if (ready <= 0) continue;
            std::uint8_t buf[512];
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0) continue;
            const std::vector<std::uint8_t> bytes(buf, buf + n);
            arrivals_.push_back(Steady::now());
            if (bytes == std::vector<std::uint8_t>{0x06, 0x00, 0x02, 0x10}) resync_seen_ = true;
            const std::vector<std::uint8_t> reply = board_.receive(bytes, Steady::now());
            for (std::size_t done = 0; done < reply.size();) {
                const ssize_t w = ::write(master_, reply.data() + done, reply.size() - done);
                if (w <= 0) break;
                done += static_cast<std::size_t>(w);
            }
            if (change_waiting_ && !reply.empty()) {
                change_sent_ = Steady::now();
                change_waiting_ = false;
            }
        }
    }

    sim::DisplayBoard board_;
    int master_ = -1;
    int slave_ = -1;
    std::string port_;
    mutable std::mutex mutex_;
    std::vector<Steady::time_point> arrivals_;
    bool resync_seen_ = false;
    bool change_waiting_ = false;
    std::optional<Steady::time_point> change_sent_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace orvane::test
