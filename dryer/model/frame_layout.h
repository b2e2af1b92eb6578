/*
 * Describes the frame's data bytes as constexpr Field entries, gathers them in kFields and proves
 * at compile time that they leave no gap and no overlap. ByteArea::value takes a Field and an
 * element index, gets the byte position from at() and picks the byte order from the format.
 * Several arrays hold their last entry first, so callers turn a plenum or entry number into an
 * index with the helpers at the end before calling at(). Moving or resizing a field means changing
 * its neighbours and kFields along with it, or the static_assert stops the build.
 */
#pragma once

// The status frame of the Display I/O board, byte by byte. The position of a byte in the
// frame is also the parameter address under which the display writes it back, so this one
// table serves the decoder, the command items, the simulator and every screen.

#include <array>
#include <cstddef>
#include <cstdint>

namespace orvane::frame {

// Also the size of a ByteArea, so an offset from this table can index one directly.
inline constexpr std::size_t kDataSize = 300;   // data bytes, CRC excluded
// Two more than kDataSize: the CRC bytes sit at 300 and 301, outside every field.
inline constexpr std::size_t kFrameSize = 302;  // data bytes + CRC low + CRC high

// ByteArea::value reads two bytes for s16le, u16be, s16be and min_sec, four for u32le, and one for
// u8, bits and raw. It does not look at a field's width, so width and format have to be kept in
// step by hand in the table.
enum class Format : std::uint8_t {
    u8,       // unsigned byte
    bits,     // byte of flags, bit 0 least significant
    s16le,    // signed 16-bit, low byte first
    u16be,    // unsigned 16-bit, high byte first
    s16be,    // signed 16-bit, high byte first
    min_sec,  // minutes, then seconds
    u32le,    // unsigned 32-bit, low byte first
    raw,      // bytes without a meaning to the display
};

// How the decoder treats a group of bytes.
enum class Use : std::uint8_t {
    decoded,      // copied into the model when it changes
    copied,       // copied, but no screen reads it
    not_decoded,  // never reaches the model
};

// A field: `count` elements of `width` bytes each, starting at `offset`.
struct Field {
    const char* name;
    std::uint16_t offset;
    std::uint8_t width;
    Format format;
    // Counts elements, not bytes; a single value keeps the default of 1.
    std::uint8_t count = 1;
    // Holds for the whole field, so neighbouring bytes that are treated differently need separate
    // entries.
    Use use = Use::decoded;

    // First offset after the field. For plenum_setpoint this is 59 + 2 * 6 = 71, where
    // plenum_temperature starts.
    constexpr std::uint16_t end() const { return static_cast<std::uint16_t>(offset + width * count); }
    // Offset of the first byte of element `index`. There is no range check, so an index of `count`
    // or more lands in a later field: plenum_setpoint.at(5) is 69, its last element, while at(6)
    // is already 71.
    constexpr std::uint16_t at(unsigned index) const {
        return static_cast<std::uint16_t>(offset + width * index);
    }
};

using F = Format;

// clang-format off
inline constexpr Field header                       {"header", 0, 3, F::raw, 1, Use::not_decoded};
// A code rather than a count: kFanHeatersByCode turns it into the number, so code 3 means 4 and
// code 4 means 6. That table has five entries, so a value above 4 must not be used as an index
// into it.
inline constexpr Field fan_heater_count_code        {"fan_heater_count_code", 3, 1, F::u8};
inline constexpr Field module_count_code            {"module_count_code", 4, 1, F::u8};
inline constexpr Field fuel_code                    {"fuel_code", 5, 1, F::u8};
inline constexpr Field load_system_code             {"load_system_code", 6, 1, F::u8};
inline constexpr Field dryer_length_code            {"dryer_length_code", 7, 1, F::u8};
inline constexpr Field drying_mode                  {"drying_mode", 8, 1, F::u8};
// Minutes at 9, seconds at 10. ByteArea::value gives whole seconds, so 12 and 34 become 12 * 60 +
// 34 = 754.
inline constexpr Field hi_heat_timer_remaining      {"hi_heat_timer_remaining", 9, 2, F::min_sec};
inline constexpr Field hi_heat_timer_setpoint       {"hi_heat_timer_setpoint", 11, 2, F::min_sec};
inline constexpr Field hi_heat_timer_flags          {"hi_heat_timer_flags", 13, 1, F::bits};
inline constexpr Field cool_timer_remaining         {"cool_timer_remaining", 14, 2, F::min_sec};
inline constexpr Field cool_timer_setpoint          {"cool_timer_setpoint", 16, 2, F::min_sec};
// The count of 1 is spelled out here and in similar entries because `use` comes after it in the
// initializer.
inline constexpr Field unused_18                    {"unused_18", 18, 1, F::raw, 1, Use::copied};
inline constexpr Field unload_timer_remaining       {"unload_timer_remaining", 19, 2, F::min_sec};
inline constexpr Field unload_timer_setpoint        {"unload_timer_setpoint", 21, 2, F::min_sec};
inline constexpr Field unused_23                    {"unused_23", 23, 1, F::raw, 1, Use::copied};
inline constexpr Field out_of_grain_timer_remaining {"out_of_grain_timer_remaining", 24, 2, F::min_sec};
inline constexpr Field out_of_grain_timer_setpoint  {"out_of_grain_timer_setpoint", 26, 2, F::min_sec};
inline constexpr Field load_flags                   {"load_flags", 28, 1, F::bits};
inline constexpr Field unused_29                    {"unused_29", 29, 2, F::raw, 1, Use::copied};
inline constexpr Field load_startup_delay           {"load_startup_delay", 31, 2, F::min_sec};
// One element of six bytes, 33-38; for a raw block only width * count matters to the coverage
// check.
inline constexpr Field reserved_33                  {"reserved_33", 33, 6, F::raw, 1, Use::not_decoded};
inline constexpr Field unload_cleanout_remaining    {"unload_cleanout_remaining", 39, 2, F::min_sec};
inline constexpr Field unload_cleanout_delay        {"unload_cleanout_delay", 41, 2, F::min_sec};
inline constexpr Field unload_flags                 {"unload_flags", 43, 1, F::bits};
inline constexpr Field unused_44                    {"unused_44", 44, 2, F::raw, 1, Use::copied};
inline constexpr Field fan_start_stagger            {"fan_start_stagger", 46, 2, F::min_sec};
inline constexpr Field reserved_48                  {"reserved_48", 48, 1, F::raw, 1, Use::not_decoded};
inline constexpr Field option_flags                 {"option_flags", 49, 1, F::bits};
inline constexpr Field plenum_temp_manager          {"plenum_temp_manager", 50, 1, F::u8};
inline constexpr Field unused_51                    {"unused_51", 51, 1, F::raw, 1, Use::copied};
inline constexpr Field mc_learning_minutes          {"mc_learning_minutes", 52, 1, F::u8};
// Minute, hour, day, month, year modulo 100, written by the display every second.
inline constexpr Field clock                        {"clock", 53, 5, F::raw, 1, Use::not_decoded};
inline constexpr Field load_motor_flags             {"load_motor_flags", 58, 1, F::bits};
// Per-plenum arrays: element 0 is plenum 6, element 5 is plenum 1 (see plenum_index).
inline constexpr Field plenum_setpoint              {"plenum_setpoint", 59, 2, F::s16le, 6};
// Runs from 71 to 82 in the same plenum order as the setpoints, so one plenum_index serves both:
// plenum 1 is index 5, at 59 + 10 = 69 for the setpoint and 71 + 10 = 81 for the temperature. The
// offsets are odd, which is harmless because ByteArea assembles values byte by byte and needs no
// alignment.
inline constexpr Field plenum_temperature           {"plenum_temperature", 71, 2, F::s16le, 6};
// Three elements of two bytes, 83-88, which closes the gap up to grain_temperature at 89.
inline constexpr Field unused_83                    {"unused_83", 83, 2, F::raw, 3, Use::copied};
// Element 0 is grain_temperature entry 2, element 2 is entry 0 (see grain_temperature_at).
inline constexpr Field grain_temperature            {"grain_temperature", 89, 2, F::s16le, 3};
// One byte per plenum, so the step is 1 instead of 2: plenum 6 is at 95 and plenum 1 at 100.
inline constexpr Field burner_differential          {"burner_differential", 95, 1, F::u8, 6};
inline constexpr Field fan_heater_options           {"fan_heater_options", 101, 1, F::bits, 6};
inline constexpr Field reserved_107                 {"reserved_107", 107, 6, F::raw, 1, Use::not_decoded};
// Five elements of one byte, 113-117.
inline constexpr Field unused_113                   {"unused_113", 113, 1, F::raw, 5, Use::copied};
inline constexpr Field status_bar_bytes             {"status_bar_bytes", 118, 1, F::bits};
inline constexpr Field reserved_119                 {"reserved_119", 119, 6, F::raw, 1, Use::not_decoded};
// This and the other six-entry status arrays use the same reversed order, so plenum_index applies
// here too: plenum 1 is at 125 + 5 = 130.
inline constexpr Field burner_status                {"burner_status", 125, 1, F::bits, 6};
inline constexpr Field plenum_sensor_status         {"plenum_sensor_status", 131, 1, F::bits, 6};
inline constexpr Field unused_137                   {"unused_137", 137, 1, F::raw, 6, Use::copied};
inline constexpr Field ignition_status              {"ignition_status", 143, 1, F::bits, 6};
// The three grain temperature setpoints are signed with the low byte first, while the
// grain_temp_out and grain_temp_in values at 193 and 195 have the high byte first. Reading one
// kind with the other's accessor swaps the bytes.
inline constexpr Field grain_temp_setpoint          {"grain_temp_setpoint", 149, 2, F::s16le};
inline constexpr Field grain_temp_upper_setpoint    {"grain_temp_upper_setpoint", 151, 2, F::s16le};
inline constexpr Field grain_temp_lower_setpoint    {"grain_temp_lower_setpoint", 153, 2, F::s16le};
inline constexpr Field meter_roll_speed_select      {"meter_roll_speed_select", 155, 1, F::u8};
inline constexpr Field meter_roll_speed_high        {"meter_roll_speed_high", 156, 1, F::u8};
inline constexpr Field meter_roll_speed_med         {"meter_roll_speed_med", 157, 1, F::u8};
inline constexpr Field meter_roll_speed_low         {"meter_roll_speed_low", 158, 1, F::u8};
inline constexpr Field meter_roll_control           {"meter_roll_control", 159, 1, F::bits};
// Three separate one-byte values at 160, 161 and 162, each reached by its element index.
inline constexpr Field meter_roll_control_speeds    {"meter_roll_control_speeds", 160, 1, F::u8, 3};
inline constexpr Field bushel_calibration           {"bushel_calibration", 163, 1, F::u8};
// The one four-byte value in the table, low byte at 164. Bytes 10, 0E, 00, 01 (hex) make
// 0x01000E10 = 16780816. ByteArea::value returns it as signed 32-bit; u32le keeps the full
// unsigned range.
inline constexpr Field total_bushels                {"total_bushels", 164, 4, F::u32le};
inline constexpr Field status_byte_168              {"status_byte_168", 168, 1, F::bits};
inline constexpr Field reserved_169                 {"reserved_169", 169, 2, F::raw, 1, Use::not_decoded};
inline constexpr Field dryer_state_a                {"dryer_state_a", 171, 1, F::bits};
inline constexpr Field dryer_state_b                {"dryer_state_b", 172, 1, F::bits};
// High byte first, unlike total_bushels just above: 00, 96 (hex) is 150.
inline constexpr Field bushels_per_hour             {"bushels_per_hour", 173, 2, F::u16be};
inline constexpr Field unused_175                   {"unused_175", 175, 2, F::raw, 1, Use::copied};
// Bytes 177 and 178. The light_outputs_b pair lies apart at 239 and cannot be reached from here:
// at(2) would be 179, the first switch_inputs byte.
inline constexpr Field light_outputs                {"light_outputs", 177, 1, F::bits, 2};
inline constexpr Field switch_inputs                {"switch_inputs", 179, 1, F::bits, 5};
inline constexpr Field grain_temp_source            {"grain_temp_source", 184, 1, F::u8};
// Warning id at 185 and node id at 186, decoded as one pair.
inline constexpr Field active_warning               {"active_warning", 185, 2, F::raw};
// Starts at 187 because the warning pair before it takes both 185 and 186. That pair is raw, so
// ByteArea::value would give the id alone; warning_active reads the two bytes one by one.
inline constexpr Field moisture_control_type        {"moisture_control_type", 187, 1, F::bits};
inline constexpr Field run_flags                    {"run_flags", 188, 1, F::bits};
inline constexpr Field moisture_out                 {"moisture_out", 189, 2, F::u16be};
inline constexpr Field moisture_in                  {"moisture_in", 191, 2, F::u16be};
// Signed, high byte first: 03, E8 (hex) is 1000. Taken low byte first, the same bytes would give
// 0xE803, which is -6141.
inline constexpr Field grain_temp_out               {"grain_temp_out", 193, 2, F::s16be};
inline constexpr Field grain_temp_in                {"grain_temp_in", 195, 2, F::s16be};
inline constexpr Field meter_roll_rpm               {"meter_roll_rpm", 197, 2, F::u16be};
// Sent back by the display as two bytes, high byte first, so a request for 155 stores 00, 9B (hex)
// at 199 and 200 before its flag is set.
inline constexpr Field moisture_setpoint            {"moisture_setpoint", 199, 2, F::u16be};
inline constexpr Field metering_mode                {"metering_mode", 201, 1, F::u8};
inline constexpr Field printer_bin_number           {"printer_bin_number", 202, 1, F::u8};
inline constexpr Field printer_grain_type           {"printer_grain_type", 203, 1, F::u8};
inline constexpr Field reserved_204                 {"reserved_204", 204, 2, F::raw, 1, Use::not_decoded};
inline constexpr Field unload_rate_max              {"unload_rate_max", 206, 2, F::u16be};
inline constexpr Field unload_rate_min              {"unload_rate_min", 208, 2, F::u16be};
inline constexpr Field reserved_210                 {"reserved_210", 210, 6, F::raw, 1, Use::not_decoded};
// Four flag bytes, 216-219.
inline constexpr Field printer_options              {"printer_options", 216, 1, F::bits, 4};
inline constexpr Field speed_level                  {"speed_level", 220, 1, F::bits};
inline constexpr Field batch_count                  {"batch_count", 221, 2, F::u16be};
inline constexpr Field speed_tenths                 {"speed_tenths", 223, 1, F::u8};
inline constexpr Field control_flags                {"control_flags", 224, 1, F::bits};
inline constexpr Field dryer_family                 {"dryer_family", 225, 1, F::bits};
// Four bytes, 226-229, each with a pending flag of its own in PendingFlags, so one can be sent
// without the others. Byte 230 has no such flag and is a field of its own.
inline constexpr Field mc_setup                     {"mc_setup", 226, 1, F::u8, 4};
inline constexpr Field mc_setup_extra               {"mc_setup_extra", 230, 1, F::u8};
inline constexpr Field reserved_231                 {"reserved_231", 231, 1, F::raw, 1, Use::not_decoded};
// Two 16-bit values at 232 and 234; the offsets in the names of their pending flags are those of
// the elements' first bytes.
inline constexpr Field sensor_cal_a                 {"sensor_cal_a", 232, 2, F::u16be, 2};
inline constexpr Field meter_roll_voltage_cal       {"meter_roll_voltage_cal", 236, 1, F::u8, 2};
inline constexpr Field calibration_command          {"calibration_command", 238, 1, F::bits};
inline constexpr Field light_outputs_b              {"light_outputs_b", 239, 1, F::bits, 2};
// Laid out like sensor_cal_a, with its elements at 241 and 243.
inline constexpr Field sensor_cal_b                 {"sensor_cal_b", 241, 2, F::u16be, 2};
inline constexpr Field meter_roll_output            {"meter_roll_output", 245, 1, F::u8};
inline constexpr Field watchdog_setting             {"watchdog_setting", 246, 1, F::u8};
inline constexpr Field moisture_value_247           {"moisture_value_247", 247, 2, F::u16be};
inline constexpr Field moisture_value_249           {"moisture_value_249", 249, 2, F::u16be};
inline constexpr Field board_switches               {"board_switches", 251, 1, F::bits};
// The low-heat timer pair sits far from the high-heat one at 9 and 11, so its offsets cannot be
// worked out from the other timers.
inline constexpr Field lo_heat_timer_remaining      {"lo_heat_timer_remaining", 252, 2, F::min_sec};
inline constexpr Field lo_heat_timer_setpoint       {"lo_heat_timer_setpoint", 254, 2, F::min_sec};
inline constexpr Field reserved_256                 {"reserved_256", 256, 1, F::raw, 1, Use::not_decoded};
inline constexpr Field batch_options                {"batch_options", 257, 1, F::bits};
// Element 0 is plenum 2, element 1 is plenum 1.
inline constexpr Field plenum_second_setpoint       {"plenum_second_setpoint", 258, 2, F::s16le, 2};
// Two elements of two bytes, 262-265.
inline constexpr Field unused_262                   {"unused_262", 262, 2, F::raw, 2, Use::copied};
inline constexpr Field display_settings             {"display_settings", 266, 1, F::bits};
inline constexpr Field emergency_cooldown_remaining {"emergency_cooldown_remaining", 267, 2, F::min_sec};
inline constexpr Field fan_run_on_time              {"fan_run_on_time", 269, 2, F::min_sec};
inline constexpr Field cooling_state                {"cooling_state", 271, 1, F::bits};
// Raw, so ByteArea::value returns byte 272 alone; the second byte has to be read by its own
// offset.
inline constexpr Field batch_criteria_time          {"batch_criteria_time", 272, 2, F::raw};
inline constexpr Field batch_max_time               {"batch_max_time", 274, 2, F::min_sec};
inline constexpr Field reserved_276                 {"reserved_276", 276, 1, F::raw, 1, Use::not_decoded};
// Signed, low byte first, as the other temperature limits at 149-154 are.
inline constexpr Field max_grain_temperature        {"max_grain_temperature", 277, 2, F::s16le};
inline constexpr Field auto_start_mode              {"auto_start_mode", 279, 1, F::bits};
inline constexpr Field unused_280                   {"unused_280", 280, 1, F::raw, 1, Use::copied};
// Elements at 281 and 283 in plain order, with no index helper. The value at 285 is a separate
// field because its `use` differs: it never reaches the model, while these two do.
inline constexpr Field auto_start_values            {"auto_start_values", 281, 2, F::s16le, 2};
inline constexpr Field auto_start_third_value       {"auto_start_third_value", 285, 2, F::s16le, 1, Use::not_decoded};
inline constexpr Field unused_287                   {"unused_287", 287, 2, F::s16le, 1, Use::copied};
inline constexpr Field data_log_settings            {"data_log_settings", 289, 1, F::bits};
// Its end, 290 + 10 = 300, has to equal kDataSize for the coverage check to pass.
inline constexpr Field reserved_290                 {"reserved_290", 290, 10, F::raw, 1, Use::not_decoded};

// Every field in offset order; together they cover bytes 0-299 exactly once.
inline constexpr std::array kFields{
    header, fan_heater_count_code, module_count_code, fuel_code, load_system_code,
    dryer_length_code, drying_mode, hi_heat_timer_remaining, hi_heat_timer_setpoint,
    hi_heat_timer_flags, cool_timer_remaining, cool_timer_setpoint, unused_18,
    unload_timer_remaining, unload_timer_setpoint, unused_23, out_of_grain_timer_remaining,
    out_of_grain_timer_setpoint, load_flags, unused_29, load_startup_delay, reserved_33,
    unload_cleanout_remaining, unload_cleanout_delay, unload_flags, unused_44, fan_start_stagger,
    reserved_48, option_flags, plenum_temp_manager, unused_51, mc_learning_minutes, clock,
    load_motor_flags, plenum_setpoint, plenum_temperature, unused_83, grain_temperature,
    burner_differential, fan_heater_options, reserved_107, unused_113, status_bar_bytes,
    reserved_119, burner_status, plenum_sensor_status, unused_137, ignition_status,
    grain_temp_setpoint, grain_temp_upper_setpoint, grain_temp_lower_setpoint,
    meter_roll_speed_select, meter_roll_speed_high, meter_roll_speed_med, meter_roll_speed_low,
    meter_roll_control, meter_roll_control_speeds, bushel_calibration, total_bushels,
    status_byte_168, reserved_169, dryer_state_a, dryer_state_b, bushels_per_hour, unused_175,
    light_outputs, switch_inputs, grain_temp_source, active_warning, moisture_control_type,
    run_flags, moisture_out, moisture_in, grain_temp_out, grain_temp_in, meter_roll_rpm,
    moisture_setpoint, metering_mode, printer_bin_number, printer_grain_type, reserved_204,
    unload_rate_max, unload_rate_min, reserved_210, printer_options, speed_level, batch_count,
    speed_tenths, control_flags, dryer_family, mc_setup, mc_setup_extra, reserved_231,
    sensor_cal_a, meter_roll_voltage_cal, calibration_command, light_outputs_b, sensor_cal_b,
    meter_roll_output, watchdog_setting, moisture_value_247, moisture_value_249, board_switches,
    lo_heat_timer_remaining, lo_heat_timer_setpoint, reserved_256, batch_options,
    plenum_second_setpoint, unused_262, display_settings, emergency_cooldown_remaining,
    fan_run_on_time, cooling_state, batch_criteria_time, batch_max_time, reserved_276,
    max_grain_temperature, auto_start_mode, unused_280, auto_start_values, auto_start_third_value,
    unused_287, data_log_settings, reserved_290,
};
// clang-format on

constexpr bool fields_tile_the_frame() {
    // The first byte not yet covered by the fields walked so far.
    std::uint16_t next = 0;
    for (const Field& f : kFields) {
        // A higher offset means a gap, a lower one an overlap or a wrong order: header ends at 3,
        // so the next field must start at exactly 3. An empty field would end where it starts and
        // slip through the offset test, hence the tests for zero.
        if (f.offset != next || f.width == 0 || f.count == 0) return false;
        next = f.end();
    }
    // Catches a table that stops short of the last data byte or runs past it, which the loop alone
    // would accept.
    return next == kDataSize;
}
// Proves coverage and order alone; a format that does not match its width, or a wrong element
// order, still compiles.
static_assert(fields_tile_the_frame(), "frame fields must cover bytes 0-299 in order, once each");

// Element index of plenum p (1-6) in the six-entry arrays, which hold plenum 6 first.
constexpr unsigned plenum_index(unsigned plenum) { return 6 - plenum; }
// Plenum number (1-6) of element index i in a six-entry array.
constexpr unsigned plenum_of_index(unsigned index) { return 6 - index; }
// Element index of grain temperature entry e (0-2), which the frame holds last first.
constexpr unsigned grain_temperature_index(unsigned entry) { return 2 - entry; }
// Element index of the second setpoint of plenum p (1 or 2).
constexpr unsigned plenum_second_index(unsigned plenum) { return 2 - plenum; }

// Values of the one-byte codes.
inline constexpr std::uint8_t kDryingContinuous = 0;
// Differs from zero, so it cannot be confused with a byte of a new ByteArea, which starts at 0 and
// equals kDryingContinuous.
inline constexpr std::uint8_t kDryingBatch = 1;

// Number of fan/heaters for each fan_heater_count_code (0-4).
inline constexpr std::array<std::uint8_t, 5> kFanHeatersByCode{1, 2, 3, 4, 6};

}  // namespace orvane::frame
