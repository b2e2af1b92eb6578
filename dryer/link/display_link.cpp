#include "dryer/link/display_link.h"

#include <cerrno>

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
    if (!port_.open(device_path)) return false;
    poll_event_ = std::make_unique<AutoResetEvent>();
    return true;
}

bool DisplayLink::open_display_link(const std::string& device_path) {
    if (!open_port(device_path)) return false;
    thread_ = std::thread(&DisplayLink::thread_main, this);
    return true;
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
    switch (port_.last_error()) {
        case EIO: case ENXIO: case ENODEV: case EBADF: port_.close(); break;
        default: break;
    }
    return port_.is_open() || port_.open(device_path_);
}

void DisplayLink::run_cycle() {
    if (!port_ready()) return;
    // Read before purging: whatever arrives between the two belongs to no frame.
    const std::size_t n = port_.read(rx_.data(), rx_.size());
    if (n == frame::kFrameSize && crc16_check(rx_.data(), frame::kDataSize)) {
        state_.link_alive.store(LinkState::kAliveReload, std::memory_order_relaxed);
        state_.frames_decoded.fetch_add(1, std::memory_order_relaxed);
        decode_status_frame(model_, events_, rx_.data());
    } else if (n > 0) {
        state_.frames_rejected.fetch_add(1, std::memory_order_relaxed);
    }

    std::uint32_t hold_off = state_.resync_hold_off.load(std::memory_order_relaxed);
    if (hold_off > 0) --hold_off;
    if (hold_off == 0 && state_.resync_request.take()) {
        state_.resync_hold_off.store(LinkState::kResyncHoldOff, std::memory_order_relaxed);
        send(kResyncPacket, sizeof kResyncPacket);
        return;
    }
    state_.resync_hold_off.store(hold_off, std::memory_order_relaxed);

    // While a resync settles only idle packets go out. The packet is not even assembled then,
    // so one-shot requests (units switch, view choice) wait instead of being dropped.
    if (hold_off < 2 && build_command_packet(model_, tx_.data())) {
        const std::size_t length = tx_[0];
        crc16_append(tx_.data(), length - 2);
        send(tx_.data(), length);
        return;
    }
    send(kIdlePacket, sizeof kIdlePacket);
}

void DisplayLink::send(const std::uint8_t* packet, std::size_t n) {
    port_.purge();
    // A short write leaves the pending items pending; they go out again next cycle.
    port_.write(packet, n);
}

}  // namespace orvane
