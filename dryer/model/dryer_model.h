#pragma once

#include <atomic>
#include <cstdint>

#include "dryer/model/byte_area.h"
#include "dryer/model/flag.h"

namespace orvane {

// One flag per command item; the link sends an item while its flag is set.
struct PendingFlags {
    Flag pending_fan_heater_count;
    Flag pending_module_count;
    Flag pending_fuel;
    Flag pending_load_system;
    Flag pending_dryer_length;
    Flag pending_drying_mode;
    Flag pending_hi_heat_timer_setpoint;
    Flag pending_hi_heat_timer_reload;
    Flag pending_lo_heat_timer_setpoint;
    Flag pending_lo_heat_timer_reload;
    Flag pending_cool_timer_setpoint;
    Flag pending_cool_timer_reload;
    Flag pending_unload_timer_setpoint;
    Flag pending_unload_timer_reload;
    Flag pending_out_of_grain_timer;
    Flag pending_load_startup_delay;
    Flag pending_unload_cleanout_delay;
    Flag pending_fan_start_stagger;
    Flag pending_option_flags;
    Flag pending_plenum_temp_manager;
    Flag clock_request;
    Flag pending_plenum_setpoint_6;
    Flag pending_plenum_setpoint_5;
    Flag pending_plenum_setpoint_4;
    Flag pending_plenum_setpoint_3;
    Flag pending_plenum_setpoint_2;
    Flag pending_plenum_setpoint_1;
    Flag pending_burner_differential_6;
    Flag pending_burner_differential_5;
    Flag pending_burner_differential_4;
    Flag pending_burner_differential_3;
    Flag pending_burner_differential_2;
    Flag pending_burner_differential_1;
    Flag pending_fan_heater_options_6;
    Flag pending_fan_heater_options_5;
    Flag pending_fan_heater_options_4;
    Flag pending_fan_heater_options_3;
    Flag pending_fan_heater_options_2;
    Flag pending_fan_heater_options_1;
    Flag pending_grain_temp_setpoint;
    Flag pending_grain_temp_upper_setpoint;
    Flag pending_grain_temp_lower_setpoint;
    Flag pending_meter_roll_select;
    Flag pending_meter_roll_speed_high;
    Flag pending_meter_roll_speed_med;
    Flag pending_meter_roll_speed_low;
    Flag pending_meter_roll_speeds_to_control;
    Flag pending_meter_roll_mid_speed_init;
    Flag pending_bushel_calibration;
    Flag pending_moisture_control_type;
    Flag pending_meter_roll_speeds_restore;
    Flag pending_meter_roll_control;
    Flag pending_moisture_setpoint;
    Flag pending_printer_bin_number;
    Flag pending_printer_grain_type;
    Flag pending_unload_rate_max;
    Flag pending_unload_rate_min;
    Flag pending_printer_options;
    Flag printer_options_request;
    Flag pending_batch_count;
    Flag pending_control_flags;
    Flag pending_mc_setup_226;
    Flag pending_mc_setup_227;
    Flag pending_mc_setup_228;
    Flag pending_mc_setup_229;
    Flag pending_sensor_cal_232;
    Flag pending_sensor_cal_234;
    Flag pending_meter_roll_voltage_236;
    Flag pending_meter_roll_voltage_237;
    Flag pending_calibration_command;
    Flag pending_sensor_cal_241;
    Flag pending_sensor_cal_243;
    Flag pending_watchdog_setting;
    Flag pending_batch_options;
    Flag pending_plenum_second_setpoint_2;
    Flag pending_plenum_second_setpoint_1;
    Flag display_settings_request;
    Flag pending_fan_run_on_time;
    Flag pending_batch_max_time;
    Flag pending_max_grain_temperature;
    Flag pending_auto_start_mode;
    Flag pending_auto_start_281;
    Flag pending_auto_start_283;
    Flag pending_data_log_settings;
};

// The program's one picture of the dryer: what the board last confirmed, what the display has
// asked for, which requests are open, and the few values the display derives itself.
struct DryerModel {
    ByteArea dryer_status;
    ByteArea requested_params;
    PendingFlags pending;

    // Derived by the frame decoding.
    Flag display_celsius;
    Flag moisture_control_unavailable;
    std::atomic<std::uint32_t> load_min_remaining_seconds{0};
    std::atomic<std::uint32_t> previous_load_seconds{0};
    std::atomic<std::uint8_t> active_warning_node{0};  // last recorded warning
    std::atomic<std::uint8_t> active_warning_id{0};
    std::atomic<std::uint32_t> record_hold_off{0};
    std::atomic<std::uint8_t> layout_memory{0};  // last byte 266 seen, for its bit-6 test

    // Requests from the link thread to the GUI thread.
    Flag meter_roll_dialog_request;
    Flag defaults_switch_request;
    Flag metering_switch_mark;

    // Program-wide switches, never sent to the board.
    Flag touch_screen_metering_speed;
    Flag defaults_switch_acknowledged;

    // A screen's request: the value's bytes first, then its flag.
    void request(Flag& flag, std::size_t address, const std::uint8_t* bytes, std::size_t n) {
        requested_params.store(address, bytes, n);
        flag.set();
    }
};

// A warning is active while the board reports a warning id or a node id.
inline bool warning_active(const ByteArea& status) {
    return status.get(frame::active_warning.offset) != 0 ||
           status.get(frame::active_warning.offset + 1) != 0;
}

// Whole degrees F to whole degrees C, truncated toward zero as the board's own readouts do.
constexpr int fahrenheit_to_celsius(std::int16_t fahrenheit) { return (fahrenheit - 32) * 5 / 9; }

}  // namespace orvane
