/*
 * Simulates a grain dryer one second at a time and keeps its visible state in a data image. Writes
 * from the display enter through apply, which also carries out what some bytes ask for; step
 * gathers elapsed time and calls tick for each whole second. A tick moves the batch or continuous
 * flow on first, then the plenums, the grain and the bushel count, and last publish writes the
 * results into the image that build_frame copies. Finer values, such as temperatures, are members,
 * while setpoints and batch timers live in the image and are read from it each time.
 */
#include "sim/sim_dryer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dryer/link/crc16.h"

namespace orvane::sim {
namespace {

namespace fr = orvane::frame;
using Image = SimDryer::Image;
using Stage = SimDryer::Stage;
using Load = SimDryer::Load;

constexpr double kAmbientF = 60.0;

// Grain level in tenths of a percent: a continuous flow dryer calls for grain when the column
// has sunk to 80 %, and fills faster than it unloads.
constexpr int kFullLevel = 1000;
constexpr int kCallForGrainLevel = 800;
// Continuous flow drains while it fills, so the net gain is 15 a second; an empty batch column,
// which does not drain, fills in 50 seconds.
constexpr int kDrainPerSecond = 5;
constexpr int kFillPerSecond = 20;

// Plenum heating in °F per second; far below its setpoint a burner goes to high fire.
constexpr double kLowFireGain = 2.0;
constexpr double kHighFireGain = 4.0;
constexpr double kHighFireBelow = 20.0;
// With the fan running, low fire alone levels off where its 2.0 equals 1 % of the excess, at 200
// °F above ambient or 260 °F.
constexpr double kLossWithFan = 0.01;  // share of the excess over ambient lost per second
constexpr double kLossStill = 0.003;
constexpr std::uint8_t kDefaultDifferential = 5;

// Grain follows the plenums slowly (time constant in seconds) at a share of their heat.
constexpr double kGrainTimeConstant = 180.0;
// A plenum average of 190 °F draws the grain towards 60 + 130 * 0.4 = 112 °F.
constexpr double kGrainShareOfPlenum = 0.4;
constexpr double kMoistureTimeConstant = 300.0;
constexpr double kMoistureInTenths = 220.0;

// Bits of the status image.
constexpr std::uint8_t kFanRunning = 0x01;
constexpr std::uint8_t kBurnerOn = 0x02;
constexpr std::uint8_t kHighFire = 0x04;
constexpr std::uint8_t kSensorFanOn = 0x01;
constexpr std::uint8_t kSensorHeatOn = 0x02;
constexpr std::uint8_t kSecondSetpointInForce = 0x10;
constexpr std::uint8_t kLoadRunning = 0x80;
constexpr std::uint8_t kRollsTurning = 0x08;
constexpr std::uint8_t kRollsForward = 0x04;
constexpr std::uint8_t kNotLoading = 0xA0;  // dryer_state_a bits 7 and 5
constexpr std::uint8_t kUnloadingA = 0x40;
constexpr std::uint8_t kUnloadingB = 0x01;
constexpr std::uint8_t kTimerRunning = 0x01;
constexpr std::uint8_t kKnobToggle = 0x80;
constexpr std::uint8_t kRollSpeedBits = 0x3F;
constexpr std::uint8_t kZeroBushels = 0x08;
constexpr std::uint8_t kDualPlenum = 0x02;
constexpr std::uint8_t kRollReverseOption = 0x10;
constexpr std::uint8_t kDryerStarted = 0x40;
constexpr std::uint8_t kLoadInAutomatic = 0x10;
constexpr std::uint8_t kHardwareSetupAllowed = 0x04;
constexpr std::uint8_t kFamilyLength = 0x80;
constexpr std::uint8_t kFamilyTower = 0x20;
constexpr std::uint8_t kShowCelsius = 0x80;
constexpr unsigned kBushelsPerHourPerPercent = 12;
constexpr std::uint8_t kRestoreSettings = 0x01;  // display_settings bits the board acts on once
constexpr std::uint8_t kSaveSettings = 0x02;

// What USER SETTINGS saves and restores: the setpoints, timers and limits the operator sets.
constexpr fr::Field kUserSettings[] = {
    fr::hi_heat_timer_setpoint, fr::cool_timer_setpoint,     fr::unload_timer_setpoint,
    fr::out_of_grain_timer_setpoint, fr::load_startup_delay, fr::unload_cleanout_delay,
    fr::fan_start_stagger,      fr::plenum_setpoint,         fr::grain_temp_setpoint,
    fr::grain_temp_upper_setpoint, fr::grain_temp_lower_setpoint, fr::moisture_setpoint,
    fr::unload_rate_max,        fr::unload_rate_min,         fr::lo_heat_timer_setpoint,
    fr::plenum_second_setpoint, fr::fan_run_on_time,
};

// What runs in each stage of a batch, and all the time in continuous flow.
using Outputs = SimDryer::Outputs;
// The flags are fans, heat, unloading and rolls, in that order.
constexpr Outputs kContinuousOutputs{true, true, true, true};
// outputs() picks the row by the numeric value of the stage, so the rows have to stay in the order
// of the Stage values.
constexpr std::array<Outputs, 6> kStageOutputs{{
    {false, false, false, false},  // fill
    {true, true, false, false},    // hi_heat
    {true, true, false, false},    // lo_heat
    {true, false, false, false},   // cool
    {false, false, true, true},    // unload
    {false, false, true, false},   // cleanout: augers run on, rolls stopped
}};

// Batch timers: running value and setpoint.
struct BatchTimer {
    std::uint16_t running;
    std::uint16_t setpoint;
};
constexpr BatchTimer kHiHeat{fr::hi_heat_timer_remaining.offset, fr::hi_heat_timer_setpoint.offset};
constexpr BatchTimer kLoHeat{fr::lo_heat_timer_remaining.offset, fr::lo_heat_timer_setpoint.offset};
constexpr BatchTimer kCool{fr::cool_timer_remaining.offset, fr::cool_timer_setpoint.offset};
constexpr BatchTimer kUnload{fr::unload_timer_remaining.offset, fr::unload_timer_setpoint.offset};
// begin_batch reloads all of these; the cleanout timer is not among them because enter loads it.
constexpr std::array kBatchTimers{kHiHeat, kLoHeat, kCool, kUnload};

std::uint8_t lo(unsigned v) {
    return static_cast<std::uint8_t>(v & 0xFFu);
}
std::uint8_t hi(unsigned v) {
    return static_cast<std::uint8_t>((v >> 8) & 0xFFu);
}

// The image mixes byte orders, so each field needs the reader that matches it: plenum and grain
// setpoints are low byte first, moistures and unload rates high byte first. The detour through 16
// unsigned bits gives the sign: F6 FF reads as -10.
int s16le(const Image& im, unsigned at) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(im[at] | im[at + 1] << 8));
}
void put_s16le(Image& im, unsigned at, long v) {
    const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
    im[at] = lo(u);
    im[at + 1] = hi(u);
}
int s16be(const Image& im, unsigned at) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(im[at] << 8 | im[at + 1]));
}
unsigned u16be(const Image& im, unsigned at) {
    return im[at] << 8 | im[at + 1];
}
void put_u16be(Image& im, unsigned at, unsigned v) {
    im[at] = hi(v);
    im[at + 1] = lo(v);
}
void put_s16be(Image& im, unsigned at, long v) {
    const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
    im[at] = hi(u);
    im[at + 1] = lo(u);
}
std::uint32_t u32le(const Image& im, unsigned at) {
    // The top byte is widened before its shift, since a value of 128 or more shifted by 24 would
    // not fit a signed int.
    return static_cast<std::uint32_t>(im[at] | im[at + 1] << 8 | im[at + 2] << 16) |
           static_cast<std::uint32_t>(im[at + 3]) << 24;
}
void put_u32le(Image& im, unsigned at, std::uint32_t v) {
    for (unsigned i = 0; i < 4; ++i) im[at + i] = lo(v >> (8 * i));
}
unsigned seconds_of(const Image& im, unsigned at) {
    return im[at] * 60u + im[at + 1];
}
void put_min_sec(Image& im, unsigned at, unsigned seconds) {
    // The minutes byte stops at 255 instead of wrapping; the seconds byte keeps the remainder.
    im[at] = static_cast<std::uint8_t>(std::min(seconds / 60u, 255u));
    im[at + 1] = static_cast<std::uint8_t>(seconds % 60u);
}
void put_bit(Image& im, unsigned at, std::uint8_t mask, bool on) {
    im[at] = static_cast<std::uint8_t>(on ? im[at] | mask : im[at] & ~mask);
}

// Lowers an m:s timer by one second; true once it has run out.
bool count_down(Image& im, unsigned at) {
    const unsigned left = seconds_of(im, at);
    if (left > 0) put_min_sec(im, at, left - 1);
    // The step from 1 to 0 already counts as run out, so a setpoint of N seconds lasts N ticks,
    // and a setpoint of 0 ends on the first one.
    return left <= 1;
}

bool covers(std::uint16_t address, std::size_t n, unsigned offset) {
    return address <= offset && offset < address + n;
}

// Plenum 1 runs hottest; the others step down 5 °F each, to no less than 180 °F.
int default_plenum_setpoint(unsigned plenum) {
    // Plenum 2 gets 195 and plenum 5 gets 180; plenum 6 would get 175 and is held at 180.
    return std::max(180, 200 - 5 * static_cast<int>(plenum - 1));
}

}  // namespace

std::optional<std::uint8_t> fan_heater_code(unsigned fan_heaters) {
    const auto& counts = fr::kFanHeatersByCode;
    const auto it = std::find(counts.begin(), counts.end(), fan_heaters);
    if (it == counts.end()) return std::nullopt;
    return static_cast<std::uint8_t>(it - counts.begin());
}

SimDryer::SimDryer(const DryerConfig& config) {
    Image& im = image_;
    // An unknown fan/heater count falls back to code 0, and the module count, clamped to 1 to 3,
    // is stored as 0 to 2.
    im[fr::fan_heater_count_code.offset] = fan_heater_code(config.fan_heaters).value_or(0);
    im[fr::module_count_code.offset] =
        static_cast<std::uint8_t>(std::clamp(config.modules, 1u, 3u) - 1);
    im[fr::dryer_length_code.offset] = 6;  // 20 ft
    im[fr::drying_mode.offset] = config.batch ? fr::kDryingBatch : fr::kDryingContinuous;

    put_min_sec(im, kHiHeat.setpoint, 60 * 60);
    put_min_sec(im, kLoHeat.setpoint, 60 * 60);
    put_min_sec(im, kCool.setpoint, 20 * 60);
    put_min_sec(im, kUnload.setpoint, 10 * 60);
    for (const BatchTimer& t : kBatchTimers) put_min_sec(im, t.running, seconds_of(im, t.setpoint));
    put_min_sec(im, fr::out_of_grain_timer_setpoint.offset, 10 * 60);
    put_min_sec(im, fr::out_of_grain_timer_remaining.offset, 10 * 60);
    put_min_sec(im, fr::load_startup_delay.offset, 15);
    put_min_sec(im, fr::unload_cleanout_delay.offset, 60);
    put_min_sec(im, fr::fan_start_stagger.offset, 10);
    put_min_sec(im, fr::fan_run_on_time.offset, 5 * 60);
    put_min_sec(im, fr::batch_max_time.offset, 120 * 60);

    put_s16le(im, fr::plenum_second_setpoint.at(fr::plenum_second_index(2)), 170);
    put_s16le(im, fr::plenum_second_setpoint.at(fr::plenum_second_index(1)), 175);
    put_s16le(im, fr::grain_temp_setpoint.offset, 110);
    put_s16le(im, fr::grain_temp_upper_setpoint.offset, 120);
    put_s16le(im, fr::grain_temp_lower_setpoint.offset, 100);
    put_s16le(im, fr::max_grain_temperature.offset, 130);

    im[fr::meter_roll_speed_select.offset] = 1;
    im[fr::meter_roll_speed_high.offset] = 80;
    im[fr::meter_roll_speed_med.offset] = 50;
    im[fr::meter_roll_speed_low.offset] = 20;
    im[fr::meter_roll_control.offset] = 1;
    // These go high, medium, low, while the selection counts up from low; metering() turns one
    // into the other.
    im[fr::meter_roll_control_speeds.at(0)] = 80;
    im[fr::meter_roll_control_speeds.at(1)] = 50;
    im[fr::meter_roll_control_speeds.at(2)] = 20;
    im[fr::bushel_calibration.offset] = 100;
    // The metering-roll drive's output levels at maximum and minimum speed, as set at the works.
    im[fr::meter_roll_voltage_cal.at(0)] = 190;
    im[fr::meter_roll_voltage_cal.at(1)] = 32;

    im[fr::switch_inputs.at(0)] = kLoadInAutomatic;
    im[fr::switch_inputs.at(4)] = kHardwareSetupAllowed;
    im[fr::run_flags.offset] = kDryerStarted;
    put_u16be(im, fr::moisture_setpoint.offset, 155);
    im[fr::printer_grain_type.offset] = 1;  // corn
    // Unload rate limits in percent of the roll speed; the setups the display offers.
    put_u16be(im, fr::unload_rate_max.offset, 80);
    put_u16be(im, fr::unload_rate_min.offset, 10);
    im[fr::moisture_control_type.offset] = 1;  // temperature, two speed
    const std::array<std::uint8_t, 4> brackets{6, 3, 6, 3};  // bands and speed steps
    for (unsigned i = 0; i < brackets.size(); ++i) im[fr::mc_setup.at(i)] = brackets[i];
    im[fr::mc_setup_extra.offset] = im[fr::meter_roll_speed_med.offset];  // the base speed
    put_s16le(im, fr::auto_start_values.at(0), 200);  // 20.0 % in
    put_s16le(im, fr::auto_start_values.at(1), 155);  // 15.5 % out
    im[fr::dryer_family.offset] = config.family == Family::tower ? kFamilyTower : kFamilyLength;
    im[fr::display_settings.offset] = config.celsius ? kShowCelsius : 0;
    im[fr::data_log_settings.offset] = config.data_log ? 0x01 : 0x00;

    plenum_temp_.fill(kAmbientF);
    // Needs the fan/heater code set above; it fills in the plenum setpoints and differentials that
    // are still zero and sets the panel switches.
    configure_plenums();
    level_ = kFullLevel;
    grain_temp_ = 100.0;
    incoming_temp_ = kAmbientF + 3.0;
    moisture_in_ = kMoistureInTenths;
    // One percentage point above the setpoint; begin_batch replaces it with the incoming moisture,
    // so it only lasts in continuous flow.
    moisture_out_ = u16be(im, fr::moisture_setpoint.offset) + 10.0;
    if (batch()) begin_batch();
    // The first frame must show a consistent dryer even before the first tick.
    publish();
}

bool SimDryer::batch() const {
    // Any mode other than continuous flow runs as a batch, including values the display may write
    // that have no name here.
    return image_[fr::drying_mode.offset] != fr::kDryingContinuous;
}

unsigned SimDryer::fan_heater_count() const {
    const std::uint8_t code = image_[fr::fan_heater_count_code.offset];
    return code < fr::kFanHeatersByCode.size() ? fr::kFanHeatersByCode[code] : 1;
}

const SimDryer::Outputs& SimDryer::outputs() const {
    return batch() ? kStageOutputs[static_cast<std::size_t>(stage_)] : kContinuousOutputs;
}

void SimDryer::configure_plenums() {
    // The plenum arrays are used from their end: with three fan/heaters indices 3 to 5 are in use
    // and 0 to 2 are blanked. Image fields go by index, the panel by plenum number.
    const unsigned first_in_use = 6 - fan_heater_count();
    for (unsigned i = 0; i < 6; ++i) {
        const auto setpoint = fr::plenum_setpoint.at(i);
        if (i >= first_in_use) {
            // Zero stands for not set, so a setpoint the operator chose survives a change of the
            // fan/heater count as long as its plenum stays fitted.
            if (s16le(image_, setpoint) == 0) {
                put_s16le(image_, setpoint, default_plenum_setpoint(fr::plenum_of_index(i)));
            }
            auto& differential = image_[fr::burner_differential.at(i)];
            if (differential == 0) differential = kDefaultDifferential;
            continue;
        }
        // A plenum the dryer does not have reports nothing at all.
        put_s16le(image_, setpoint, 0);
        put_s16le(image_, fr::plenum_temperature.at(i), 0);
        image_[fr::burner_differential.at(i)] = 0;
        image_[fr::fan_heater_options.at(i)] = 0;
        image_[fr::burner_status.at(i)] = 0;
        image_[fr::plenum_sensor_status.at(i)] = 0;
        image_[fr::ignition_status.at(i)] = 0;
        plenum_temp_[i] = kAmbientF;
        burner_[i] = false;
        high_fire_[i] = false;
    }
    // This puts the fan and burner switches back to AUTO for every fitted plenum, also undoing
    // changes made through set_switch.
    PanelIo::automatic_fan_heaters(fan_heater_count(), image_);
}

// Writes go into the image byte by byte, and the effects follow once all bytes are in place, so
// each effect sees the complete write. The old mode and code are kept first because the loop may
// overwrite them.
void SimDryer::apply(std::uint16_t address, std::span<const std::uint8_t> data) {
    const bool was_batch = batch();
    const std::uint8_t old_code = image_[fr::fan_heater_count_code.offset];

    for (std::size_t k = 0; k < data.size(); ++k) {
        const std::size_t at = address + k;
        if (at >= image_.size()) break;
        if (at < fr::header.end()) continue;  // the header is the board's and stays zero
        // With the knob bit set and speed 1 stored, 0x81, a write of 0x02 gives 0x82.
        if (at == fr::meter_roll_control.offset) {
            // Bit 7 is the knob's; the display only chooses the speed.
            image_[at] =
                static_cast<std::uint8_t>((data[k] & kRollSpeedBits) | (image_[at] & kKnobToggle));
        } else {
            image_[at] = data[k];
        }
    }

    const unsigned code_at = fr::fan_heater_count_code.offset;
    if (covers(address, data.size(), code_at) && image_[code_at] != old_code) {
        if (image_[code_at] < fr::kFanHeatersByCode.size()) {
            configure_plenums();
        } else {
            image_[code_at] = old_code;  // no such dryer: the board keeps what it has
        }
    }
    if (batch() != was_batch) {
        if (batch()) {
            // Only the fill stage runs the loading, so a load in progress has to finish there
            // before the heat; started in hi_heat, it would stay on for the whole batch up to the
            // next fill.
            if (load_ == Load::loading) {
                enter(Stage::fill);
            } else {
                begin_batch();
            }
        }
        // Brings the outputs in line with the new mode now instead of at the next tick. A change
        // from one batch mode to another does not get here and keeps its stage.
        publish();
    }
    if (covers(address, data.size(), fr::display_settings.offset)) save_or_restore_settings();
    const unsigned command_at = fr::calibration_command.offset;
    // The command bit stays set; run_unload holds the count at zero until the display clears it.
    if (covers(address, data.size(), command_at) && (image_[command_at] & kZeroBushels)) {
        put_u32le(image_, fr::total_bushels.offset, 0);
    }
}

void SimDryer::save_or_restore_settings() {
    std::uint8_t& settings = image_[fr::display_settings.offset];
    // Saving comes first, so with both bits set the restore copies back what was just saved and
    // changes nothing. The whole image is saved, but only the fields in kUserSettings are copied
    // back.
    if (settings & kSaveSettings) saved_settings_ = image_;
    if ((settings & kRestoreSettings) && saved_settings_) {
        for (const fr::Field& f : kUserSettings)
            std::copy(saved_settings_->begin() + f.offset, saved_settings_->begin() + f.end(),
                      image_.begin() + f.offset);
    }
    // Done: the request bits read clear again.
    settings &= static_cast<std::uint8_t>(~(kSaveSettings | kRestoreSettings));
}

void SimDryer::step(std::chrono::milliseconds elapsed) {
    if (elapsed.count() <= 0) return;
    // The part below a full second is carried over: two steps of 700 ms make one tick and leave
    // 400 ms.
    carry_ms_ += elapsed.count();
    while (carry_ms_ >= 1000) {
        carry_ms_ -= 1000;
        tick();
    }
}

SimDryer::Frame SimDryer::build_frame() const {
    Frame out{};
    std::copy(image_.begin(), image_.end(), out.begin());
    // Must come before the CRC, which covers the header as well.
    std::fill_n(out.begin(), fr::header.width, 0);
    crc16_append(out.data(), fr::kDataSize);
    return out;
}

void SimDryer::set_warning(std::uint8_t node, std::uint8_t warning) {
    image_[fr::active_warning.offset] = warning;
    image_[fr::active_warning.offset + 1] = node;
}

void SimDryer::turn_metering_knob() {
    // The bit flips on each turn and has no rest position, so two turns between frames look like
    // none.
    image_[fr::meter_roll_control.offset] ^= kKnobToggle;
}

void SimDryer::set_data_log(bool on) {
    put_bit(image_, fr::data_log_settings.offset, 0x01, on);
}

bool SimDryer::set_switch(std::string_view name, bool on) {
    return PanelIo::set_switch(name, on, image_);
}

bool SimDryer::set_shorted(std::string_view pin, bool on) {
    return PanelIo::set_shorted(pin, on, image_);
}

void SimDryer::set_drying_mode(std::uint8_t mode) {
    // Going through apply gives the same effects as a write from the display, including the start
    // of a batch.
    const std::array<std::uint8_t, 1> data{mode};
    apply(fr::drying_mode.offset, data);
}

bool SimDryer::set_fan_heaters(unsigned count) {
    const auto code = fan_heater_code(count);
    if (!code) return false;
    const std::array<std::uint8_t, 1> data{*code};
    apply(fr::fan_heater_count_code.offset, data);
    return true;
}

void SimDryer::begin_batch() {
    for (const BatchTimer& t : kBatchTimers) {
        put_min_sec(image_, t.running, seconds_of(image_, t.setpoint));
    }
    moisture_out_ = moisture_in_;  // a fresh batch of wet grain
    enter(Stage::hi_heat);
}

void SimDryer::enter(Stage stage) {
    stage_ = stage;
    if (stage == Stage::cleanout) {
        put_min_sec(image_, fr::unload_cleanout_remaining.offset,
                    seconds_of(image_, fr::unload_cleanout_delay.offset));
    }
}

// The order matters: the stage may change first, so everything after it works with the outputs of
// the new stage, the grain follows the plenum temperatures just computed, and publish shows the
// finished second.
void SimDryer::tick() {
    ++seconds_;
    if (batch()) {
        run_batch();
    } else {
        run_continuous();
    }
    run_plenums();
    run_grain();
    run_unload();
    publish();
}

void SimDryer::run_continuous() {
    // From full, the level falls under 800 in second 41, at 795. Loading then ignores the call and
    // runs on to full, so it does not stop and start around the 80 % mark.
    level_ = std::max(0, level_ - kDrainPerSecond);
    run_load(level_ < kCallForGrainLevel);
}

void SimDryer::run_batch() {
    switch (stage_) {
        case Stage::fill:
            run_load(level_ < kFullLevel);
            // run_load goes idle in the same tick in which the column gets full, so the batch
            // starts without a pause.
            if (load_ == Load::idle && level_ >= kFullLevel) begin_batch();
            break;
        case Stage::hi_heat:
            if (count_down(image_, kHiHeat.running)) {
                const bool dual = image_[fr::batch_options.offset] & kDualPlenum;
                enter(dual ? Stage::lo_heat : Stage::cool);
            }
            break;
        case Stage::lo_heat:
            if (count_down(image_, kLoHeat.running)) enter(Stage::cool);
            break;
        case Stage::cool:
            if (count_down(image_, kCool.running)) enter(Stage::unload);
            break;
        case Stage::unload:
            if (count_down(image_, kUnload.running)) {
                // Both moistures are written once, as unloading ends, and are not refreshed until
                // the next unload ends.
                put_u16be(image_, fr::moisture_value_247.offset,
                          static_cast<unsigned>(moisture_in_));
                put_u16be(image_, fr::moisture_value_249.offset,
                          static_cast<unsigned>(moisture_out_));
                enter(Stage::cleanout);
            }
            break;
        case Stage::cleanout:
            if (count_down(image_, fr::unload_cleanout_remaining.offset)) {
                put_u16be(image_, fr::batch_count.offset,
                          u16be(image_, fr::batch_count.offset) + 1);
                level_ = 0;
                enter(Stage::fill);
            }
            break;
    }
}

void SimDryer::run_load(bool call_for_grain) {
    switch (load_) {
        case Load::idle:
            if (call_for_grain) {
                load_ = Load::calling;
                // The delay is read once when the call begins, so a later change counts from the
                // next call. A delay of 15 gives 15 ticks of waiting; loading is entered on the
                // 16th and the level rises from the 17th.
                call_left_ = seconds_of(image_, fr::load_startup_delay.offset);
            }
            break;
        case Load::calling:
            if (!call_for_grain) {
                load_ = Load::idle;
            } else if (call_left_ == 0) {
                load_ = Load::loading;
                put_min_sec(image_, fr::out_of_grain_timer_remaining.offset,
                            seconds_of(image_, fr::out_of_grain_timer_setpoint.offset));
            } else {
                --call_left_;
            }
            break;
        case Load::loading:
            count_down(image_, fr::out_of_grain_timer_remaining.offset);
            level_ = std::min(kFullLevel, level_ + kFillPerSecond);
            if (level_ >= kFullLevel) load_ = Load::idle;
            break;
    }
}

void SimDryer::run_plenums() {
    const Outputs& out = outputs();
    const bool second_setpoints = batch() && stage_ == Stage::lo_heat;
    const unsigned first_in_use = 6 - fan_heater_count();
    for (unsigned i = first_in_use; i < 6; ++i) {
        const unsigned plenum = fr::plenum_of_index(i);
        int setpoint = s16le(image_, fr::plenum_setpoint.at(i));
        // Just plenums 1 and 2 have a second setpoint; the others keep their first one through
        // lo_heat.
        if (second_setpoints && plenum <= 2) {
            setpoint =
                s16le(image_, fr::plenum_second_setpoint.at(fr::plenum_second_index(plenum)));
        }
        // A stored 0 counts as 1, so there is always a band between on and off.
        const double differential =
            std::max<std::uint8_t>(1, image_[fr::burner_differential.at(i)]);
        double& temp = plenum_temp_[i];

        // On at the bottom of the differential, off at the setpoint.
        if (!out.heat) {
            burner_[i] = false;
        } else if (temp <= setpoint - differential) {
            // At setpoint 200 and differential 5 this happens at 195 or below; between 195 and 200
            // neither branch is taken and the burner keeps its state.
            burner_[i] = true;
        } else if (temp >= setpoint) {
            burner_[i] = false;
        }
        high_fire_[i] = burner_[i] && temp < setpoint - kHighFireBelow;

        const double gain = burner_[i] ? (high_fire_[i] ? kHighFireGain : kLowFireGain) : 0.0;
        const double loss = (temp - kAmbientF) * (out.fans ? kLossWithFan : kLossStill);
        temp += gain - loss;
    }
}

void SimDryer::run_grain() {
    const Outputs& out = outputs();
    const unsigned first_in_use = 6 - fan_heater_count();
    double plenum_sum = 0;
    for (unsigned i = first_in_use; i < 6; ++i) plenum_sum += plenum_temp_[i];
    const double plenum_avg = plenum_sum / (6 - first_in_use);

    if (out.fans) {
        // Fans without heat draw the grain towards ambient; without fans its temperature stands
        // still.
        const double target =
            out.heat ? kAmbientF + (plenum_avg - kAmbientF) * kGrainShareOfPlenum : kAmbientF;
        grain_temp_ += (target - grain_temp_) / kGrainTimeConstant;
    }
    for (double& spread : grain_spread_) spread = std::clamp(spread + wobble(0.2), -2.0, 2.0);
    incoming_temp_ = std::clamp(incoming_temp_ + wobble(0.05), kAmbientF, kAmbientF + 6.0);

    const double setpoint = u16be(image_, fr::moisture_setpoint.offset);
    // While drying from 22.0 % towards a setpoint of 15.5 %, the first second takes off 65 / 300,
    // about 0.2 tenths.
    if (out.heat) moisture_out_ += (setpoint - moisture_out_) / kMoistureTimeConstant;
    moisture_out_ = std::max(0.0, moisture_out_ + wobble(0.2));
    // The pull back to the mean keeps the random steps from drifting away over time.
    moisture_in_ += (kMoistureInTenths - moisture_in_) / kMoistureTimeConstant + wobble(0.5);
}

SimDryer::Metering SimDryer::metering() const {
    // Stopped rolls return before the limits are applied, or the minimum rate would make them
    // appear to turn.
    if (!outputs().rolls) return {};
    const std::uint8_t select = image_[fr::meter_roll_control.offset] & kRollSpeedBits;
    // Control block speeds are high, medium, low; selections are 0 low, 1 medium, 2 high.
    const unsigned speed_index = select == 0 ? 2 : select == 2 ? 0 : 1;
    const unsigned asked = image_[fr::meter_roll_control_speeds.at(speed_index)];
    const unsigned rate_max = std::min(100u, u16be(image_, fr::unload_rate_max.offset));
    // The minimum is capped at the maximum because std::clamp needs its bounds in order.
    const unsigned rate_min = std::min(rate_max, u16be(image_, fr::unload_rate_min.offset));
    // The board keeps a turning roll within the unload rate limits, in percent of full speed.
    const unsigned percent = asked == 0 ? 0 : std::clamp(asked, rate_min, rate_max);
    // By default medium asks for 50, which lies within 10 to 80, and gives 600 bushels per hour.
    // Asked for 0, the roll stays at 0 rather than being lifted to the minimum.
    return {percent, percent * kBushelsPerHourPerPercent};
}

void SimDryer::run_unload() {
    // The counter is in 1/3600 bushel, so one second at B bushels per hour adds B. While the
    // display asks for zero it stays zero, so that the display sees it and can let go.
    const unsigned total = fr::total_bushels.offset;
    if (image_[fr::calibration_command.offset] & kZeroBushels) {
        put_u32le(image_, total, 0);
    } else {
        // At 600 bushels per hour each second adds 600, which makes 2,160,000 counts or 600
        // bushels in an hour.
        put_u32le(image_, total, u32le(image_, total) + metering().bushels_per_hour);
    }
}

// Derives the reported bytes from the members and the current stage without moving the simulation
// on, so it can run after a tick, after a mode change or in the constructor. Whatever the display
// wrote into these bytes is replaced.
void SimDryer::publish() {
    const Outputs& out = outputs();
    const unsigned first_in_use = 6 - fan_heater_count();
    for (unsigned i = first_in_use; i < 6; ++i) {
        const bool fan = out.fans;
        // A change of mode publishes before run_plenums has put the burners out, so burner_ can
        // still be true in a stage without fans.
        const bool burner = burner_[i] && fan;
        image_[fr::burner_status.at(i)] =
            static_cast<std::uint8_t>((fan ? kFanRunning : 0) | (burner ? kBurnerOn : 0) |
                                      (burner && high_fire_[i] ? kHighFire : 0));
        image_[fr::plenum_sensor_status.at(i)] =
            static_cast<std::uint8_t>((fan ? kSensorFanOn : 0) | (burner ? kSensorHeatOn : 0));
        put_s16le(image_, fr::plenum_temperature.at(i), std::lround(plenum_temp_[i]));
    }
    put_bit(image_, fr::ignition_status.at(fr::plenum_index(1)), kSecondSetpointInForce,
            batch() && stage_ == Stage::lo_heat);

    const std::array<double, 3> grain{grain_temp_, grain_temp_ - 6.0, grain_temp_ - 12.0};
    for (unsigned e = 0; e < 3; ++e) {
        put_s16le(image_, fr::grain_temperature.at(fr::grain_temperature_index(e)),
                  std::lround(grain[e] + grain_spread_[e]));
    }
    // The dry sensor reads grain that has been cooled, the wet one grain still to dry; the
    // board corrects each reading by its calibration offset (tenths).
    const auto offset = [this](const fr::Field& f, unsigned i) { return s16be(image_, f.at(i)); };
    put_s16be(image_, fr::grain_temp_out.offset,
              std::lround((grain_temp_ - 15.0) * 10.0) + offset(fr::sensor_cal_b, 0));
    put_s16be(image_, fr::grain_temp_in.offset,
              std::lround(incoming_temp_ * 10.0) + offset(fr::sensor_cal_b, 1));
    // The floor at 0 comes before the cast, where a negative sum from a large negative offset
    // would turn into a huge number.
    put_u16be(image_, fr::moisture_out.offset,
              static_cast<unsigned>(std::max(0L, std::lround(moisture_out_) + offset(fr::sensor_cal_a, 0))));
    put_u16be(image_, fr::moisture_in.offset,
              static_cast<unsigned>(std::max(
                  0L, std::lround(std::max(0.0, moisture_in_)) + offset(fr::sensor_cal_a, 1))));

    const Metering m = metering();
    const std::uint8_t select = image_[fr::meter_roll_control.offset] & kRollSpeedBits;
    const bool tower = image_[fr::dryer_family.offset] & kFamilyTower;
    // 50 percent gives 150, or 15.0 RPM; a tower dryer reports hundredths instead, 1500.
    const unsigned rpm_tenths = m.percent * 3;  // full speed is 30 RPM
    image_[fr::meter_roll_speed_select.offset] = select <= 2 ? select : 1;
    image_[fr::meter_roll_output.offset] = static_cast<std::uint8_t>(m.percent);
    put_u16be(image_, fr::meter_roll_rpm.offset, tower ? rpm_tenths * 10 : rpm_tenths);
    put_u16be(image_, fr::bushels_per_hour.offset, m.bushels_per_hour);

    const bool loading = load_ == Load::loading;
    // With the option set, the rolls run forward in seconds 0 to 29, backward in 30 to 59, and so
    // on.
    const bool reverse =
        (image_[fr::option_flags.offset] & kRollReverseOption) && (seconds_ / 30) % 2;
    image_[fr::load_motor_flags.offset] =
        static_cast<std::uint8_t>((loading ? kLoadRunning : 0) | (out.rolls ? kRollsTurning : 0) |
                                  (out.rolls && !reverse ? kRollsForward : 0));
    // put_bit serves the bytes whose other bits have to be kept; the flag bytes written just
    // before and after this are rebuilt whole.
    put_bit(image_, fr::load_flags.offset, 0x01, loading);
    image_[fr::dryer_state_a.offset] =
        static_cast<std::uint8_t>((loading ? 0 : kNotLoading) | (out.unloading ? kUnloadingA : 0));
    put_bit(image_, fr::dryer_state_b.offset, kUnloadingB, out.unloading);
    put_bit(image_, fr::hi_heat_timer_flags.offset, kTimerRunning,
            batch() && stage_ == Stage::hi_heat);
    put_bit(image_, fr::unload_flags.offset, 0x01, batch() && stage_ == Stage::cleanout);

    PanelIo::Driven driven;
    for (unsigned i = first_in_use; i < 6; ++i) {
        // The panel counts from 0 for plenum 1, so the image index is translated first.
        const unsigned p = fr::plenum_of_index(i) - 1;
        driven.fan[p] = out.fans;
        driven.burner[p] = out.fans && burner_[i];
    }
    driven.load = loading;
    driven.unload = out.unloading;
    driven.start = image_[fr::run_flags.offset] & kDryerStarted;
    // publish may run twice in one second; drive only notes the second again, so the ten-second
    // memory is not affected.
    panel_.drive(driven, seconds_, image_);
}

// Builds the text from the image alone, so it shows what the display wrote, including mode values
// without a name, which get just their number.
std::string SimDryer::settings_report() const {
    const Image& im = image_;
    const auto hex = [](unsigned v) {
        char b[8];
        std::snprintf(b, sizeof b, "0x%02X", v);
        return std::string(b);
    };
    const auto tenths = [](int v) {
        char b[16];
        std::snprintf(b, sizeof b, "%d.%d %%", v / 10, std::abs(v % 10));
        return std::string(b);
    };
    const std::uint8_t mode = im[fr::drying_mode.offset];
    std::string r;
    r += "drying mode " + std::to_string(mode) +
         (mode == fr::kDryingContinuous ? " (continuous flow)"
          : mode == fr::kDryingBatch    ? " (staged batch)"
                                        : "") +
         ", moisture control type " + hex(im[fr::moisture_control_type.offset]) +
         ", batch options " + hex(im[fr::batch_options.offset]) + ", control flags " +
         hex(im[fr::control_flags.offset]) + ", display settings " +
         hex(im[fr::display_settings.offset]) + "\n";
    r += "bands " + std::to_string(im[fr::mc_setup.at(0)]) + " " +
         std::to_string(im[fr::mc_setup.at(1)]) + ", speed steps " +
         std::to_string(im[fr::mc_setup.at(2)]) + " " + std::to_string(im[fr::mc_setup.at(3)]) +
         ", base speed " + std::to_string(im[fr::mc_setup_extra.offset]) + "\n";
    r += "unload rate max " + std::to_string(u16be(im, fr::unload_rate_max.offset)) + " % min " +
         std::to_string(u16be(im, fr::unload_rate_min.offset)) + " %, plenum temperature manager " +
         hex(im[fr::plenum_temp_manager.offset]) + "\n";
    r += "burner differentials, plenum 1-6:";
    for (unsigned p = 1; p <= 6; ++p)
        r += " " + std::to_string(im[fr::burner_differential.at(fr::plenum_index(p))]);
    r += "; fan/heater options 1-6:";
    for (unsigned p = 1; p <= 6; ++p)
        r += " " + hex(im[fr::fan_heater_options.at(fr::plenum_index(p))]);
    r += "\n";
    char limits[64];
    // The longest possible text, with 255:255 and -32768, takes 55 characters, so 64 are enough.
    std::snprintf(limits, sizeof limits, "batch max time %u:%02u, max grain temperature %d F\n",
                  im[fr::batch_max_time.offset], im[fr::batch_max_time.offset + 1],
                  s16le(im, fr::max_grain_temperature.offset));
    r += limits;
    r += "auto start-up " + hex(im[fr::auto_start_mode.offset]) + ", incoming moisture " +
         tenths(s16le(im, fr::auto_start_values.at(0))) + ", moisture out " +
         tenths(s16le(im, fr::auto_start_values.at(1))) + "\n";
    return r;
}

double SimDryer::wobble(double amplitude) {
    // Each call takes a number from the shared generator, so adding, removing or reordering calls
    // changes the values that later calls get.
    std::uniform_real_distribution<double> d(-amplitude, amplitude);
    return d(rng_);
}

}  // namespace orvane::sim
