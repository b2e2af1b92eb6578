#pragma once

// The Display I/O board as the display sees it over the line: one status frame in answer to
// every good packet, with the faults a tester can switch on. No I/O here; the caller feeds
// bytes and time in and writes out what comes back.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sim/packet.h"
#include "sim/sim_dryer.h"

namespace orvane::sim {

struct ScheduledWarning {
    std::chrono::milliseconds at;  // simulated time
    std::uint8_t node = 0;
    std::uint8_t warning = 0;
};

struct BoardOptions {
    DryerConfig dryer;
    double speed = 1.0;                                      // simulated seconds per real second
    std::optional<std::chrono::milliseconds> silence_after;  // real time since start
    bool bad_crc = false;
    bool short_frames = false;
    std::vector<ScheduledWarning> warnings;
};

struct CommandResult {
    enum class Status : std::uint8_t { ok, quit, error };
    Status status = Status::ok;
    std::string message;  // why an error is one; what a report reports
    std::string output{};  // what a `show` of the panel's lights, switches or calibrations prints
};

class DisplayBoard {
public:
    using Clock = std::chrono::steady_clock;

    // The largest step the dryer takes while the line is quiet.
    static constexpr std::chrono::milliseconds kTick{100};

    DisplayBoard(const BoardOptions& options, Clock::time_point start);

    // Takes the bytes that arrived at `now`; returns the bytes to send back.
    std::vector<std::uint8_t> receive(std::span<const std::uint8_t> bytes, Clock::time_point now);

    // Lets time pass: runs the dryer, drops a stale partial packet, starts scheduled faults.
    void advance(Clock::time_point now);

    // When advance() should run next at the latest.
    Clock::time_point next_wakeup(Clock::time_point now) const;

    // One line typed by whoever drives the simulator.
    CommandResult command(std::string_view line);

    const SimDryer& dryer() const { return dryer_; }
    bool silent() const { return silent_; }

private:
    void answer(const Packet& packet, std::vector<std::uint8_t>& out);

    SimDryer dryer_;
    PacketFramer framer_;
    BoardOptions options_;
    Clock::time_point start_;
    Clock::time_point last_advance_;
    double carry_ms_ = 0;  // simulated time not yet handed to the dryer
    bool silent_ = false;
};

}  // namespace orvane::sim
