/*
 * Picks the one line that tells what the dryer is doing and draws it. StateBar::line tests the
 * status bytes in order of priority and returns at the first match, so moving a test changes which
 * line wins when several conditions hold. The model and the blink flags are held by reference and
 * read at each call, so both have to outlive the bar, and whatever updates the flags sets the
 * flashing pace.
 */
#include "dryer/views/state_bar.h"

#include <cstdio>

#include "dryer/model/frame_layout.h"
#include "dryer/shell/periodic_tasks.h"

namespace orvane {
namespace {

constexpr ui::Color kGreen{0, 255, 0};
constexpr ui::Color kYellow{255, 255, 0};
constexpr ui::Color kRed{255, 0, 0};
constexpr ui::Color kBlue{0, 0, 255};
constexpr ui::Color kLightGreen{100, 255, 0};
constexpr ui::Color kDarkRed{200, 0, 0};

constexpr std::uint8_t kVariableType = 3;
constexpr unsigned kLastSteadyMinutes = 6;  // below this the learning line flashes

// Minutes and seconds of a signed second count, both keeping the sign.
std::string min_sec_text(int seconds) {
    char buf[32];
    // 75 gives "1:15" and -75 gives "-1:-15", since division and remainder both truncate towards
    // zero.
    std::snprintf(buf, sizeof buf, "%d:%02d", seconds / 60, seconds % 60);
    return buf;
}

ui::Color loading_color(std::uint32_t remaining, std::uint32_t total) {
    // Total 0 gives infinity (green) or, with nothing remaining, not a number (red).
    const double ratio = static_cast<double>(remaining) / static_cast<double>(total);
    // The bounds are exclusive: 60 seconds left of 120 is already yellow, and 30 of 120 is red.
    if (ratio > 0.5) return kGreen;
    if (ratio > 0.25) return kYellow;
    return kRed;
}

}  // namespace

bool StateBar::blink_on() const {
    return blink_flags_ & TaskState::kSlowBlink;
}

int StateBar::hold_difference() const {
    const ByteArea& s = model_.dryer_status;
    // Both as unsigned 16-bit values, as the board's own readout compares them.
    auto grain = [&s](unsigned entry) -> int {
        return static_cast<std::uint16_t>(
            s.s16le(frame::grain_temperature.at(frame::grain_temperature_index(entry))));
    };
    auto setpoint = [&s](const frame::Field& f) -> int {
        return static_cast<std::uint16_t>(s.s16le(f.offset));
    };
    // Sources 1 and 2 are compared with the ordinary setpoint; the upper and lower setpoints below
    // come into play only for other sources, which read entry 0.
    switch (s.get(frame::grain_temp_source.offset)) {
        case 1:
            return setpoint(frame::grain_temp_setpoint) - grain(1);
        case 2:
            return setpoint(frame::grain_temp_setpoint) - grain(2);
        default:
            break;  // 0, and any value the board is not expected to send
    }
    const frame::Field* sp = &frame::grain_temp_setpoint;
    if (s.bit(frame::batch_options.offset, 1)) {
        sp = s.bit(frame::ignition_status.at(frame::plenum_index(1)), 4)
                 ? &frame::grain_temp_upper_setpoint
                 : &frame::grain_temp_lower_setpoint;
    }
    return setpoint(*sp) - grain(0);
}

StateLine StateBar::line() const {
    const ByteArea& s = model_.dryer_status;
    const std::uint8_t state_a = s.get(frame::dryer_state_a.offset);
    const bool started = s.bit(frame::run_flags.offset, 6);

    // Outranks all other lines. In the off phase the empty text is still returned from here, so
    // the line flashes instead of letting a lower one show through.
    if (s.bit(frame::status_bar_bytes.offset, 5))
        return {blink_on() ? "** AIRSWITCH DISABLED **" : "", kRed};

    const unsigned learning = s.get(frame::mc_learning_minutes.offset);
    if (learning != 0 && s.bit(frame::switch_inputs.offset, 2) && (state_a & 0x08) &&
        (s.get(frame::moisture_control_type.offset) & 0x07) == kVariableType) {
        const ui::Font font{30, 900};
        // From 6 minutes up the line is steady and light green; from 5 down to 1 it is dark red
        // and blinks.
        if (learning < kLastSteadyMinutes && !blink_on()) return {"", kDarkRed, font};
        return {"M/C AUTO MODE: " + std::to_string(learning) + " Minutes",
                learning >= kLastSteadyMinutes ? kLightGreen : kDarkRed, font};
    }

    if (s.bit(frame::control_flags.offset, 3) && started)
        return {"TEMP HOLD... [- " + std::to_string(hold_difference()) + " °F]", kGreen};

    // Loading lasts until bits 7 and 5 are both set: 0x80 alone still reads LOADING..., 0xA0 moves
    // on.
    if ((state_a & 0xA0) != 0xA0) {
        const auto remaining =
            s.min_sec(frame::out_of_grain_timer_remaining.offset).total_seconds();
        const auto total = s.min_sec(frame::out_of_grain_timer_setpoint.offset).total_seconds();
        std::string text = "LOADING...";
        // Shows elapsed time: 120 seconds set and 45 remaining reads 1:15. The casts come before
        // the subtraction so that it is done in signed arithmetic.
        if (s.bit(frame::load_flags.offset, 0))
            text += "  " + min_sec_text(static_cast<int>(total) - static_cast<int>(remaining));
        return {text, loading_color(remaining, total)};
    }

    if (s.bit(frame::dryer_state_b.offset, 0) || (state_a & 0x40)) {
        std::string text = "UNLOADING...";
        // Unlike loading, this shows the time still remaining.
        if (s.bit(frame::unload_flags.offset, 0)) {
            const MinSec t = s.min_sec(frame::unload_cleanout_remaining.offset);
            char buf[16];
            std::snprintf(buf, sizeof buf, "%d:%02d", t.minutes, t.seconds);
            text += "  ";
            text += buf;
        }
        return {text, kBlue};
    }

    // Has to stand before the plain started line, which would otherwise hide it.
    if (started && s.bit(frame::batch_options.offset, 0) &&
        s.get(frame::drying_mode.offset) == frame::kDryingBatch)
        return {"UNLOAD HOLD", kRed};
    if (started) return {"DRYER STARTED", kGreen};
    // Reached only when the dryer is not started. Of the low two bits only the pattern 01 means
    // cooling; 11 reads as stopped.
    if ((s.get(frame::cooling_state.offset) & 0x03) == 0x01) return {"DRYER COOLING DOWN", kBlue};
    return {"DRYER STOPPED", kRed};
}

void StateBar::paint(ui::Canvas& canvas) const {
    const StateLine l = line();
    if (l.text.empty()) return;
    canvas.text(l.text, ui::Rect::from_corners(5, 0, 390, 45), l.font, l.color,
                ui::align_center | ui::align_single_line);
}

}  // namespace orvane
