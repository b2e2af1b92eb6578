/*
 * Edits two choices that share one byte of the dryer's settings. Opening the dialog unpacks them
 * from the board's status into members, each click changes a member and redraws the marks, and
 * accepting packs them back and requests the byte. Cancelling requests nothing.
 */
#include "dryer/service/watchdog_setup.h"

#include "dryer/model/frame_layout.h"
#include "platform/ui/controls.h"

namespace orvane::service {
namespace {

using namespace watchdog;

constexpr std::size_t kSettingAt = frame::watchdog_setting.offset;  // 246
// The position is the connection's value in the setting byte, so the order must not change.
constexpr int kConnections[] = {kDirectSerial, kModem, kEthernet};

}  // namespace

std::uint8_t watchdog_setting(std::uint8_t kept, int ring_index, int connection) {
    // Shifts bind tighter than the bit operators here: kept 0xA5, ring index 2 and connection 1
    // give 0xA0 | 0x04 | 0x02 = 0xA6.
    return static_cast<std::uint8_t>((kept & 0xF0) | (connection & 0x03) << 2 |
                                     (ring_index & 0x03));
}

ui::DialogHandler WatchdogSetup::handler() {
    ui::DialogHandler h;
    h.init = [this](ui::Dialog& d) { init(d); };
    h.command = [this](ui::Dialog& d, int id) { command(d, id); };
    return h;
}

void WatchdogSetup::init(ui::Dialog& d) {
    const std::uint8_t setting = model_.dryer_status.get(kSettingAt);
    ring_index_ = setting & 0x03;
    connection_ = setting >> 2 & 0x03;
    mark(d);
}

void WatchdogSetup::mark(ui::Dialog& d) const {
    // Relies on the four ring ids being consecutive, as command() does when it subtracts kOneRing.
    for (int i = 0; i < 4; ++i) ui::check_control(d.client(), kOneRing + i, i == ring_index_);
    for (int i = 0; i < 3; ++i) ui::check_control(d.client(), kConnections[i], i == connection_);
}

void WatchdogSetup::command(ui::Dialog& d, int id) {
    if (id >= kOneRing && id <= kFifteenRings) {
        ring_index_ = id - kOneRing;
        return mark(d);
    }
    switch (id) {
        case kDirectSerial:
            connection_ = 0;
            return mark(d);
        case kModem:
            connection_ = 1;
            return mark(d);
        case kEthernet:
            connection_ = 2;
            return mark(d);
        case kAccept:
            return accept(d);
        case kCancel:
            return d.end(kCancel);
        default:
            return;
    }
}

void WatchdogSetup::accept(ui::Dialog& d) {
    // Bits 4..7 are not this dialog's: they stay as requested, or as the board has them.
    const bool pending = model_.pending.pending_watchdog_setting.is_set();
    // While a request is pending, the board's byte may still be the old one; taking the upper bits
    // from it would undo a change already requested.
    const std::uint8_t kept =
        pending ? model_.requested_params.get(kSettingAt) : model_.dryer_status.get(kSettingAt);
    // A connection the board reported that has no box (3) goes out as direct serial.
    const std::uint8_t value =
        watchdog_setting(kept, ring_index_, connection_ == 3 ? 0 : connection_);
    model_.request(model_.pending.pending_watchdog_setting, kSettingAt, &value, 1);
    d.end(kAccept);
}

}  // namespace orvane::service
