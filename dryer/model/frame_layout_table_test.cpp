// The status frame's fields as the Display I/O board lays them out, written out here from the
// board's frame table: offset, width, count and byte order of every field the display reads,
// and where each entry of the per-plenum and grain temperature arrays sits.
#include <gtest/gtest.h>

#include "dryer/model/byte_area.h"
#include "dryer/model/frame_layout.h"

namespace orvane::frame {
namespace {

// One expected line of the frame table. The offset is that of the field's first byte in the frame
// and the width is that of one entry, so a field takes width times count bytes: plenum_setpoint at
// 59 with 2 by 6 fills 59 to 70, and plenum_temperature follows at 71.
struct Row {
    // A pointer, so that the test reads the very constant the display decodes with and not a copy
    // of it.
    const Field* field;
    unsigned offset, width, count;
    // Needed beside the width because s16le and u16be are both two bytes wide: a swapped byte
    // order would pass the other three numbers.
    Format format;
};

using F = Format;

// clang-format off
const Row kLayout[] = {
    {&fan_heater_count_code, 3, 1, 1, F::u8},
    {&module_count_code, 4, 1, 1, F::u8},
    {&fuel_code, 5, 1, 1, F::u8},
    {&load_system_code, 6, 1, 1, F::u8},
    {&dryer_length_code, 7, 1, 1, F::u8},
    {&drying_mode, 8, 1, 1, F::u8},
    {&hi_heat_timer_remaining, 9, 2, 1, F::min_sec},
    {&hi_heat_timer_setpoint, 11, 2, 1, F::min_sec},
    {&hi_heat_timer_flags, 13, 1, 1, F::bits},
    {&cool_timer_remaining, 14, 2, 1, F::min_sec},
    {&cool_timer_setpoint, 16, 2, 1, F::min_sec},
    {&unload_timer_remaining, 19, 2, 1, F::min_sec},
    {&unload_timer_setpoint, 21, 2, 1, F::min_sec},
    {&out_of_grain_timer_remaining, 24, 2, 1, F::min_sec},
    {&out_of_grain_timer_setpoint, 26, 2, 1, F::min_sec},
    {&load_flags, 28, 1, 1, F::bits},
    {&load_startup_delay, 31, 2, 1, F::min_sec},
    {&unload_cleanout_remaining, 39, 2, 1, F::min_sec},
    {&unload_cleanout_delay, 41, 2, 1, F::min_sec},
    {&unload_flags, 43, 1, 1, F::bits},
    {&fan_start_stagger, 46, 2, 1, F::min_sec},
    {&option_flags, 49, 1, 1, F::bits},
    {&plenum_temp_manager, 50, 1, 1, F::u8},
    {&mc_learning_minutes, 52, 1, 1, F::u8},
    {&load_motor_flags, 58, 1, 1, F::bits},
    {&plenum_setpoint, 59, 2, 6, F::s16le},
    {&plenum_temperature, 71, 2, 6, F::s16le},
    {&grain_temperature, 89, 2, 3, F::s16le},
    {&burner_differential, 95, 1, 6, F::u8},
    {&fan_heater_options, 101, 1, 6, F::bits},
    {&status_bar_bytes, 118, 1, 1, F::bits},
    {&burner_status, 125, 1, 6, F::bits},
    {&plenum_sensor_status, 131, 1, 6, F::bits},
    {&ignition_status, 143, 1, 6, F::bits},
    {&grain_temp_setpoint, 149, 2, 1, F::s16le},
    {&grain_temp_upper_setpoint, 151, 2, 1, F::s16le},
    {&grain_temp_lower_setpoint, 153, 2, 1, F::s16le},
    {&meter_roll_speed_select, 155, 1, 1, F::u8},
    {&meter_roll_speed_high, 156, 1, 1, F::u8},
    {&meter_roll_speed_med, 157, 1, 1, F::u8},
    {&meter_roll_speed_low, 158, 1, 1, F::u8},
    {&meter_roll_control, 159, 1, 1, F::bits},
    {&meter_roll_control_speeds, 160, 1, 3, F::u8},
    {&bushel_calibration, 163, 1, 1, F::u8},
    {&total_bushels, 164, 4, 1, F::u32le},
    {&status_byte_168, 168, 1, 1, F::bits},
    {&dryer_state_a, 171, 1, 1, F::bits},
    {&dryer_state_b, 172, 1, 1, F::bits},
    {&bushels_per_hour, 173, 2, 1, F::u16be},
    {&light_outputs, 177, 1, 2, F::bits},
    {&switch_inputs, 179, 1, 5, F::bits},
    {&grain_temp_source, 184, 1, 1, F::u8},
    {&active_warning, 185, 2, 1, F::raw},  // warning id at 185, node id at 186
    {&moisture_control_type, 187, 1, 1, F::bits},
    {&run_flags, 188, 1, 1, F::bits},
    {&moisture_out, 189, 2, 1, F::u16be},
    {&moisture_in, 191, 2, 1, F::u16be},
    {&grain_temp_out, 193, 2, 1, F::s16be},
    {&grain_temp_in, 195, 2, 1, F::s16be},
    {&meter_roll_rpm, 197, 2, 1, F::u16be},
    {&moisture_setpoint, 199, 2, 1, F::u16be},
    {&metering_mode, 201, 1, 1, F::u8},
    {&printer_bin_number, 202, 1, 1, F::u8},
    {&printer_grain_type, 203, 1, 1, F::u8},
    {&unload_rate_max, 206, 2, 1, F::u16be},
    {&unload_rate_min, 208, 2, 1, F::u16be},
    {&printer_options, 216, 1, 4, F::bits},
    {&speed_level, 220, 1, 1, F::bits},
    {&batch_count, 221, 2, 1, F::u16be},
    {&speed_tenths, 223, 1, 1, F::u8},
    {&control_flags, 224, 1, 1, F::bits},
    {&dryer_family, 225, 1, 1, F::bits},
    {&mc_setup, 226, 1, 4, F::u8},
    {&mc_setup_extra, 230, 1, 1, F::u8},
    {&sensor_cal_a, 232, 2, 2, F::u16be},
    {&meter_roll_voltage_cal, 236, 1, 2, F::u8},
    {&calibration_command, 238, 1, 1, F::bits},
    {&light_outputs_b, 239, 1, 2, F::bits},
    {&sensor_cal_b, 241, 2, 2, F::u16be},
    {&meter_roll_output, 245, 1, 1, F::u8},
    {&watchdog_setting, 246, 1, 1, F::u8},
    {&moisture_value_247, 247, 2, 1, F::u16be},
    {&moisture_value_249, 249, 2, 1, F::u16be},
    {&board_switches, 251, 1, 1, F::bits},
    {&lo_heat_timer_remaining, 252, 2, 1, F::min_sec},
    {&lo_heat_timer_setpoint, 254, 2, 1, F::min_sec},
    {&batch_options, 257, 1, 1, F::bits},
    {&plenum_second_setpoint, 258, 2, 2, F::s16le},
    {&display_settings, 266, 1, 1, F::bits},
    {&emergency_cooldown_remaining, 267, 2, 1, F::min_sec},
    {&fan_run_on_time, 269, 2, 1, F::min_sec},
    {&cooling_state, 271, 1, 1, F::bits},
    {&batch_criteria_time, 272, 2, 1, F::raw},
    {&batch_max_time, 274, 2, 1, F::min_sec},
    {&max_grain_temperature, 277, 2, 1, F::s16le},
    {&auto_start_mode, 279, 1, 1, F::bits},
    {&auto_start_values, 281, 2, 2, F::s16le},
    {&data_log_settings, 289, 1, 1, F::bits},
};
// clang-format on

TEST(FrameLayoutTable, EveryFieldAtItsOffsetWithItsWidthAndByteOrder) {
    // The loop visits the rows of kLayout only, so a field added to the layout header is checked
    // once it has a row here.
    for (const Row& r : kLayout) {
        // All rows fail on the same source lines, so the field's name has to go into the failure
        // message to tell them apart.
        SCOPED_TRACE(r.field->name);
        // EXPECT rather than ASSERT, so one run reports each wrong number of each row instead of
        // ending at the first.
        EXPECT_EQ(r.field->offset, r.offset);
        EXPECT_EQ(r.field->width, r.width);
        EXPECT_EQ(r.field->count, r.count);
        EXPECT_EQ(r.field->format, r.format);
        // The table lists fields the display reads, so a field marked with another use fails here
        // even when its place is right.
        EXPECT_EQ(r.field->use, Use::decoded);
    }
}

// The entry for plenum p starts at offset + (6 - p) * width. For plenum 3 the setpoint lies at 59
// + 3 * 2 = 65; in ascending order it would be at 63. Grain entries run from 2 down to 0 and
// second setpoints from plenum 2 down to 1 by the same rule.
TEST(FrameLayoutTable, ArrayEntriesLieHighestNumberFirst) {
    struct Entry {
        const char* what;
        // Both count from the start of the frame, not from the start of the field. The first is
        // computed by the index helper and at(), the second is written by hand.
        unsigned at, expected;
    };
    // First and last entries are both here because a wrong direction shows at either end, while a
    // wrong width shows only away from index 0. One-byte arrays step by one: burner status for
    // plenum 1 is 125 + 5 = 130.
    const Entry entries[] = {
        {"plenum 6 setpoint", plenum_setpoint.at(plenum_index(6)), 59},
        {"plenum 3 setpoint", plenum_setpoint.at(plenum_index(3)), 65},
        {"plenum 1 setpoint", plenum_setpoint.at(plenum_index(1)), 69},
        {"plenum 6 temperature", plenum_temperature.at(plenum_index(6)), 71},
        {"plenum 1 temperature", plenum_temperature.at(plenum_index(1)), 81},
        {"plenum 1 burner status", burner_status.at(plenum_index(1)), 130},
        {"plenum 1 sensor status", plenum_sensor_status.at(plenum_index(1)), 136},
        {"plenum 1 ignition status", ignition_status.at(plenum_index(1)), 148},
        {"plenum 5 burner differential", burner_differential.at(plenum_index(5)), 96},
        {"grain temperature entry 2", grain_temperature.at(grain_temperature_index(2)), 89},
        {"grain temperature entry 1", grain_temperature.at(grain_temperature_index(1)), 91},
        {"grain temperature entry 0", grain_temperature.at(grain_temperature_index(0)), 93},
        {"plenum 2 second setpoint", plenum_second_setpoint.at(plenum_second_index(2)), 258},
        {"plenum 1 second setpoint", plenum_second_setpoint.at(plenum_second_index(1)), 260},
    };
    for (const Entry& e : entries) EXPECT_EQ(e.at, e.expected) << e.what;
    // The way back from array index to plenum number, checked at both ends: index 0 is the highest
    // plenum and index 5 the lowest.
    EXPECT_EQ(plenum_of_index(0), 6u);
    EXPECT_EQ(plenum_of_index(5), 1u);
}

// The table test compares only the format tag; this one runs real bytes through the readers, with
// one field of each byte order.
TEST(FrameLayoutTable, BytesReadInTheFieldsOwnOrder) {
    // 0x2C, 0x01 at 59-60 is a setpoint of 300 F (low byte first); 0x00, 0x96 at 199-200 a
    // moisture setpoint of 15.0 % (high byte first).
    ByteArea s;
    // 0x012C is 1 * 256 + 44 = 300. Read the other way round it would be 0x2C01, or 11265, so a
    // swap cannot pass unnoticed.
    s.set(59, 0x2C);
    s.set(60, 0x01);
    // 0x0096 is 150, while the swapped reading would be 38400.
    s.set(199, 0x00);
    s.set(200, 0x96);
    // Plenum 6 is the first entry of the array, which is why its bytes are the ones at the field's
    // own offset.
    EXPECT_EQ(s.s16le(plenum_setpoint.at(plenum_index(6))), 300);
    // The reader returns the raw count in tenths of a percent; scaling is left to the caller.
    EXPECT_EQ(s.u16be(moisture_setpoint.offset), 150);
}

}  // namespace
}  // namespace orvane::frame
