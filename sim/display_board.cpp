/*
 * Turns received bytes and passing time into status frames, and typed lines into changes of the
 * same simulated dryer. Received bytes first bring the clock up to date, then go through the
 * framer; each packet it yields is applied to the dryer and answered with a frame built
 * afterwards. Commands move no time themselves: they change the dryer or the fault flags, and the
 * next reply shows the effect. Calls to receive() and advance() share one time mark, so their time
 * points should not run backwards.
 */
#include "sim/display_board.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "sim/command_words.h"

namespace orvane::sim {
namespace {

std::optional<bool> on_off(std::string_view text) {
    if (text == "on") return true;
    if (text == "off") return false;
    return std::nullopt;
}

// What the board holds of the display's calibrations.
std::string calibration_text(const SimDryer::Image& im) {
    const auto tenths = [&im](unsigned at) {
        // Joins two bytes, high byte first, and reads them as signed: 0xFF 0xFB becomes 0xFFFB,
        // which is -5 and prints as -0.5.
        const auto v = static_cast<std::int16_t>(static_cast<std::uint16_t>(im[at] << 8 | im[at + 1]));
        char text[16];
        std::snprintf(text, sizeof text, "%+.1f", v / 10.0);
        return std::string(text);
    };
    namespace fr = orvane::frame;
    // In both sensor pairs entry 1 is the wet end and entry 0 the dry end; for the metering roll
    // entry 1 is the minimum and entry 0 the maximum.
    return "calibration: wet moisture " + tenths(fr::sensor_cal_a.at(1)) + " %, dry moisture " +
           tenths(fr::sensor_cal_a.at(0)) + " %, wet temperature " +
           tenths(fr::sensor_cal_b.at(1)) + " F, dry temperature " +
           tenths(fr::sensor_cal_b.at(0)) + " F; bushel counter " +
           std::to_string(im[fr::bushel_calibration.offset]) + " %; metering-roll output " +
           std::to_string(im[fr::meter_roll_voltage_cal.at(1)]) + " at minimum, " +
           std::to_string(im[fr::meter_roll_voltage_cal.at(0)]) + " at maximum speed";
}

CommandResult error(std::string message) {
    return CommandResult{CommandResult::Status::error, std::move(message)};
}

}  // namespace

// The options are kept as a copy because they change while running: commands flip the fault flags,
// and advance() uses up the silence time and the warnings.
DisplayBoard::DisplayBoard(const BoardOptions& options, Clock::time_point start)
    : dryer_(options.dryer), options_(options), start_(start), last_advance_(start) {}

std::vector<std::uint8_t> DisplayBoard::receive(std::span<const std::uint8_t> bytes,
                                                Clock::time_point now) {
    // Must come before push(), so that a stale partial packet is dropped before new bytes join it
    // and the reply shows the dryer as of `now`.
    advance(now);
    std::vector<std::uint8_t> out;
    for (const Packet& packet : framer_.push(bytes, now)) answer(packet, out);
    return out;
}

void DisplayBoard::answer(const Packet& packet, std::vector<std::uint8_t>& out) {
    // Leaves before the items are applied, so what a packet carries during silence is lost, not
    // saved for later.
    if (silent_) return;
    // Applied before the frame is built, so the reply already shows what its own packet wrote.
    for (const Item& item : packet.item_list()) dryer_.apply(item.address, item.bytes());

    SimDryer::Frame frame = dryer_.build_frame();
    // Any change that makes the CRC wrong will do; this one flips bits in both halves.
    if (options_.bad_crc) frame[frame::kDataSize] ^= 0x5A;
    const std::size_t size = options_.short_frames ? frame.size() - 1 : frame.size();
    out.insert(out.end(), frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(size));
}

void DisplayBoard::advance(Clock::time_point now) {
    framer_.expire(now);
    // A time point that is not later than the last one steps nothing and leaves the mark alone, so
    // no time is counted twice.
    if (now > last_advance_) {
        const std::chrono::duration<double, std::milli> real = now - last_advance_;
        carry_ms_ += real.count() * options_.speed;
        // The dryer takes whole milliseconds, so the fraction waits for the next call. At speed
        // 0.5 a 1 ms step gives 0.5, which steps 0 and carries 0.5; the next 1 ms makes 1.0 and
        // steps 1.
        const double whole = std::floor(carry_ms_);
        carry_ms_ -= whole;
        dryer_.step(std::chrono::milliseconds{static_cast<long long>(whole)});
        last_advance_ = now;
    }

    if (options_.silence_after && now - start_ >= *options_.silence_after) {
        silent_ = true;
        options_.silence_after.reset();  // once; `resume` ends it for good
    }
    auto& pending = options_.warnings;
    // Read after the step, so a warning that fell due during it is set in this same call.
    const auto simulated = dryer_.simulated_time();
    for (auto it = pending.begin(); it != pending.end();) {
        if (simulated >= it->at) {
            dryer_.set_warning(it->node, it->warning);
            // Each warning fires once; erase() returns the next element, so the iterator is not
            // advanced here.
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
}

DisplayBoard::Clock::time_point DisplayBoard::next_wakeup(Clock::time_point now) const {
    Clock::time_point next = now + kTick;
    // A partial packet that expires before the tick brings the wake-up forward.
    if (const auto gap = framer_.deadline()) next = std::min(next, *gap);
    return next;
}

CommandResult DisplayBoard::command(std::string_view line) {
    const std::vector<std::string_view> w = words(line);
    if (w.empty()) return {};
    const std::string_view name = w[0];
    const std::size_t args = w.size() - 1;
    const auto usage = [&](std::string_view form) { return error("usage: " + std::string(form)); };

    // `show` is not in this list because it works both bare and with one argument.
    const bool bare = name == "silence" || name == "resume" || name == "clear" || name == "knob" ||
                      name == "quit";
    if (bare && args != 0) return error("'" + std::string(name) + "' takes no arguments");

    if (name == "silence") {
        silent_ = true;
    } else if (name == "resume") {
        silent_ = false;
    } else if (name == "clear") {
        dryer_.set_warning(0, 0);
    } else if (name == "knob") {
        dryer_.turn_metering_knob();
    } else if (name == "show" && args == 0) {
        // The bare report travels in message, while the reports with an argument use output.
        return CommandResult{CommandResult::Status::ok, dryer_.settings_report()};
    } else if (name == "quit") {
        return CommandResult{CommandResult::Status::quit, {}};
    } else if (name == "datalog") {
        // The count is tested before w[1] is touched; a wrong count and a wrong word both end in
        // the usage error.
        const auto on = args == 1 ? on_off(w[1]) : std::nullopt;
        if (!on) return usage("datalog on|off");
        dryer_.set_data_log(*on);
    } else if (name == "badcrc" || name == "short") {
        const auto on = args == 1 ? on_off(w[1]) : std::nullopt;
        if (!on) return usage(std::string(name) + " on|off");
        (name == "badcrc" ? options_.bad_crc : options_.short_frames) = *on;
    } else if (name == "warn") {
        // The limit of 255 keeps the casts to one byte below from losing anything.
        const auto node = args == 2 ? number(w[1], 255) : std::nullopt;
        const auto warning = args == 2 ? number(w[2], 255) : std::nullopt;
        if (!node || !warning) return usage("warn NODE WARN (0-255 each)");
        dryer_.set_warning(static_cast<std::uint8_t>(*node), static_cast<std::uint8_t>(*warning));
    } else if (name == "mode") {
        if (args != 1 || (w[1] != "batch" && w[1] != "continuous")) {
            return usage("mode batch|continuous");
        }
        dryer_.set_drying_mode(w[1] == "batch" ? frame::kDryingBatch : frame::kDryingContinuous);
    } else if (name == "switch") {
        const auto on = args == 2 ? on_off(w[2]) : std::nullopt;
        // A bad on/off word stops the test before the dryer is called, so a refused line changes
        // nothing; an unknown name is refused by set_switch().
        if (!on || !dryer_.set_switch(w[1], *on))
            return usage("switch NAME on|off, NAME one of: " + PanelIo::switch_names());
    } else if (name == "shorted") {
        const auto on = args == 2 ? on_off(w[2]) : std::nullopt;
        if (!on || !dryer_.set_shorted(w[1], *on)) return usage("shorted J1-01..J2-08 on|off");
    } else if (name == "show") {
        if (args != 1) return usage("show [lights|switches|calibration]");
        CommandResult shown;
        if (w[1] == "lights") {
            shown.output = PanelIo::lights_text(dryer_.image());
        } else if (w[1] == "switches") {
            shown.output = PanelIo::switches_text(dryer_.image());
        } else if (w[1] == "calibration") {
            shown.output = calibration_text(dryer_.image());
        } else {
            return usage("show [lights|switches|calibration]");
        }
        return shown;
    } else if (name == "fans") {
        // The limit alone lets 0 and 5 through, so the dryer's own answer decides which counts are
        // accepted.
        const auto count = args == 1 ? number(w[1], 6) : std::nullopt;
        if (!count || !dryer_.set_fan_heaters(*count)) return usage("fans 1|2|3|4|6");
    } else {
        return error("unknown command '" + std::string(name) + "' (see dryer-sim --help)");
    }
    return {};
}

}  // namespace orvane::sim
