#include "dryer/link/display_link.h"

#include <cerrno>
#include <cstring>

#include "dryer/link/crc16.h"
#include "dryer/link/status_decoder.h"

namespace orvane {

DisplayLink::DisplayLink(DryerModel& model, DecoderEvents& events)
    : model_(model), events_(events) {}

DisplayLink::~DisplayLink() { stop(); }

void DisplayLink::stop() {
    if (thread_.joinable()) {
        stopping_.store(true, std::memory_order_release);
        poll_event_->set();
        thread_.join();
    }
}

bool DisplayLink::open_port(const std::string& device_path) {
    device_path_ = device_path;
    if (!poll_event_) poll_event_ = std::make_unique<AutoResetEvent>();
    reopen_countdown_ = 0;
    return port_ready();
}

// A line that is missing, not permitted or in use at start-up may appear later (an adapter
// plugged in, the other program ended): the thread runs anyway and keeps trying.
bool DisplayLink::open_display_link(const std::string& device_path) {
    const bool open = open_port(device_path);
    thread_ = std::thread(&DisplayLink::thread_main, this);
    return open;
}

void DisplayLink::report(const std::string& line) const {
    if (report_) report_(line);
}

void DisplayLink::link_timer_tick() {
    if (pacer_.tick() && poll_event_) poll_event_->set();
}

void DisplayLink::thread_main() {
    for (;;) {
        poll_event_->wait();
        if (stopping_.load(std::memory_order_acquire)) return;
        run_cycle();
    }
}

// A device that went away (a USB adapter unplugged, a board's line reset) is closed and opened
// again by its path on later cycles, never left half-open.
bool DisplayLink::port_ready() {
    if (port_.is_open()) {
        const int error = port_.last_error();
        switch (error) {
            case EIO: case ENXIO: case ENODEV: case EBADF: break;
            default: return true;
        }
        port_.close();
        report("lost the serial line " + device_path_ + ": " + std::strerror(error) +
               "; trying to open it again");
        line_trouble_told_ = true;
        open_failure_told_.reset();
        reopen_countdown_ = 0;
    }
    if (reopen_countdown_ > 0) {
        --reopen_countdown_;
        return false;
    }
    if (port_.open(device_path_)) {
        if (line_trouble_told_) report("the serial line " + device_path_ + " is open");
        line_trouble_told_ = false;
        open_failure_told_.reset();
        return true;
    }
    reopen_countdown_ = kReopenCycles - 1;
    if (open_failure_told_ != port_.open_error()) {
        open_failure_told_ = port_.open_error();
        line_trouble_told_ = true;
        report(describe_open_error(device_path_, port_.open_error()) +
               "; trying again every 3.5 s");
    }
    return false;
}

// The loss the screens show (no good frame for ten seconds) said once with its likely cause.
void DisplayLink::watch_for_loss() {
    if (!state_.lost() || loss_told_) return;
    loss_told_ = true;
    std::string why;
    if (!port_.is_open())
        why = "the line is not open";
    else if (rejected_since_good_ > 0)
        why = std::to_string(rejected_since_good_) + " answers rejected (wrong length or CRC)";
    else
        why = "nothing received";
    report("no answer from the dryer on " + device_path_ + " for 10 s (" + why +
           "): connection lost");
}

void DisplayLink::run_cycle() {
    watch_for_loss();
    if (!port_ready()) return;
    // Read before purging: whatever arrives between the two belongs to no frame.
    const std::size_t n = port_.read(rx_.data(), rx_.size());
    send(answer(rx_.data(), n));
}

std::span<const std::uint8_t> DisplayLink::answer(const std::uint8_t* received, std::size_t n) {
    if (n == frame::kFrameSize && crc16_check(received, frame::kDataSize)) {
        state_.link_alive.store(LinkState::kAliveReload, std::memory_order_relaxed);
        state_.frames_decoded.fetch_add(1, std::memory_order_relaxed);
        rejected_since_good_ = 0;
        if (loss_told_) report("the dryer answers again on " + device_path_);
        loss_told_ = false;
        decode_status_frame(model_, events_, received);
    } else if (n > 0) {
        state_.frames_rejected.fetch_add(1, std::memory_order_relaxed);
        ++rejected_since_good_;
    }

    std::uint32_t hold_off = state_.resync_hold_off.load(std::memory_order_relaxed);
    if (hold_off > 0) --hold_off;
    if (hold_off == 0 && state_.resync_request.take()) {
        state_.resync_hold_off.store(LinkState::kResyncHoldOff, std::memory_order_relaxed);
        return {kResyncPacket, sizeof kResyncPacket};
    }
    state_.resync_hold_off.store(hold_off, std::memory_order_relaxed);

    // While a resync settles only idle packets go out. The packet is not even assembled then,
    // so one-shot requests (units switch, view choice) wait instead of being dropped.
    if (hold_off < 2 && build_command_packet(model_, tx_.data())) {
        const std::size_t length = tx_[0];
        crc16_append(tx_.data(), length - 2);
        return {tx_.data(), length};
    }
    return {kIdlePacket, sizeof kIdlePacket};
}

void DisplayLink::send(std::span<const std::uint8_t> packet) {
    port_.purge();
    // A short write leaves the pending items pending; they go out again next cycle.
    port_.write(packet.data(), packet.size());
}

}  // namespace orvane
