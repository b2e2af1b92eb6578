#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>

#include "dryer/link/command_packet.h"
#include "dryer/link/decoder_events.h"
#include "dryer/model/frame_layout.h"
#include "dryer/model/dryer_model.h"
#include "platform/core/auto_reset_event.h"
#include "platform/core/serial_port.h"

namespace orvane {

// Shared between the link thread and the GUI thread's tasks.
struct LinkState {
    static constexpr std::uint32_t kAliveReload = 10;  // seconds without a good frame until "lost"
    static constexpr std::uint32_t kResyncHoldOff = 10;

    std::atomic<std::uint32_t> link_alive{kAliveReload};
    Flag resync_request;  // set by the warning window while the link is lost
    std::atomic<std::uint32_t> resync_hold_off{0};
    std::atomic<std::uint32_t> frames_decoded{0};
    std::atomic<std::uint32_t> frames_rejected{0};

    bool lost() const { return link_alive.load(std::memory_order_relaxed) == 0; }
};

// Paces the link from the 175 ms link timer: every second tick asks for one exchange, so the
// board is polled every 350 ms.
class LinkPacer {
public:
    bool tick() { return ++count_ % 2 == 0; }
    std::uint32_t count() const { return count_; }

private:
    std::uint32_t count_ = 0;
};

// The serial link to the Display I/O board: one exchange per poll, paced by the GUI's link
// timer. Each exchange reads the frame the board sent since the last one, decodes it, and
// answers with exactly one packet.
class DisplayLink {
public:
    DisplayLink(DryerModel& model, DecoderEvents& events);
    ~DisplayLink();
    DisplayLink(const DisplayLink&) = delete;
    // Ends the link thread; the panel never does, an orderly exit and the tests do.
    void stop();
    DisplayLink& operator=(const DisplayLink&) = delete;

    // Where the link says, one line at a time, why the line cannot be opened and when the
    // line or the dryer is lost and comes back. Set it before the link opens.
    void set_reporter(std::function<void(std::string_view)> report) { report_ = std::move(report); }

    // Opens the port and starts the link thread. False when the port cannot be opened now; the
    // thread then tries again every kReopenCycles cycles, and meanwhile the connection shows
    // as lost.
    bool open_display_link(const std::string& device_path);

    // Cycles between attempts to open a line that could not be opened: about 3.5 s.
    static constexpr unsigned kReopenCycles = 10;

    // The 175 ms link timer: every second call wakes the link thread for one exchange.
    void link_timer_tick();

    // Opens the port without a thread, for callers that drive exchanges themselves.
    bool open_port(const std::string& device_path);
    // One exchange: read, check, decode, answer.
    void run_cycle();
    // The middle of an exchange, on bytes already read: checks and decodes the frame and
    // returns the packet to send (resync, command or idle), valid until the next call.
    std::span<const std::uint8_t> answer(const std::uint8_t* received, std::size_t n);

    LinkState& state() { return state_; }
    const LinkState& state() const { return state_; }
    bool is_open() const { return port_.is_open(); }
    std::uint32_t tick_count() const { return pacer_.count(); }

private:
    void thread_main();
    void send(std::span<const std::uint8_t> packet);
    bool port_ready();
    void report(const std::string& line) const;
    void watch_for_loss();

    std::string device_path_;
    DryerModel& model_;
    DecoderEvents& events_;
    LinkState state_;
    SerialPort port_;
    std::unique_ptr<AutoResetEvent> poll_event_;  // exists once the port is open
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    LinkPacer pacer_;  // GUI thread only
    std::function<void(std::string_view)> report_;
    // Link thread only: what has been said, so each failure is told once, not every cycle.
    unsigned reopen_countdown_ = 0;
    std::optional<PortOpenError> open_failure_told_;
    bool line_trouble_told_ = false;
    bool loss_told_ = false;
    std::uint32_t rejected_since_good_ = 0;
    std::array<std::uint8_t, frame::kFrameSize> rx_{};
    std::array<std::uint8_t, kTransmitBufferSize> tx_{};
};

}  // namespace orvane
