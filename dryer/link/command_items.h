/*
 * Describes, as a compile-time table, each write the display can ask of the board: the target
 * address, the byte count, where the bytes are taken from, and the pending flag that triggers it.
 * Code walking the table tests a row's flag in a model, copies the row's bytes into a packet, and
 * later clears the flag by the row's echo rule. Row order matters because it is the sending order.
 * Rows are told apart by flag and not by address: 159 appears three times, with different lengths,
 * sources or echo rules.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "dryer/model/dryer_model.h"

namespace orvane {

// Where an item's data bytes come from.
enum class ItemSource : std::uint8_t {
    // Here source_address equals address, so the row for 11 with two bytes sends requested bytes
    // 11 and 12.
    requested,  // requested_params at the item's own address
    // The requested bytes at the target address are not sent for these rows: the one for 161 sends
    // confirmed byte 230.
    confirmed,  // dryer_status at source_address (metering-roll cross copies)
};

// What clears an item's flag.
enum class ItemEcho : std::uint8_t {
    general,            // confirmed bytes equal the requested bytes, tested every frame
    // Used by the two-byte item at 216. Both bytes are sent, but a difference in byte 216 or in
    // the other bits of 217 does not keep the flag pending.
    masked_bit6_217,    // only bit 6 of byte 217 is compared
    // Used by item 279. A request of 0x01 is met by a confirmed 0x85, since both have 01 in their
    // low two bits.
    masked_bits01,      // only bits 0-1 are compared
    // Equality alone is not enough: a byte that already held the requested value before this frame
    // leaves the flag set. The three speed bytes 156-158 use it.
    on_change,          // the byte changed in this frame and now equals the request
    // Used by the rows at 9, 252, 14 and 19. Each has its setpoint two addresses higher, and that
    // setpoint row uses the general rule.
    reload,             // the frame's running time equals the requested reload value
    // Shared by two rows that write the same four bytes: one copies confirmed 155-158 there, the
    // other sends requested 159-162.
    control_block,      // the metering-roll control block rules (bytes 159-162)
    // The comparison is with the bytes the row copied, not with requested_params.
    speeds_restore,     // frame bytes 160-162 equal confirmed bytes 156-158
    // The data sent come from confirmed byte 230, yet the test looks at requested byte 161, so the
    // flag clears when the board reports the value held there.
    mid_speed_init,     // frame byte 161 equals requested byte 161
    // No echo from the board is awaited. The rows at 53, 218 and 266 use it.
    one_shot,           // cleared when the item is added to a packet
};

// A constant description with no state of its own; whether an item is waiting lives in the model's
// PendingFlags. The macros below fill the fields by position, so a change of field order must be
// made there too.
struct CommandItem {
    // Needs 16 bits, as the addresses run up to 289.
    std::uint16_t address;
    // Number of data bytes, written from address upwards: 53 with 5 covers bytes 53-57.
    std::uint8_t n;
    ItemSource source;
    std::uint16_t source_address;  // start of the data bytes in their source area
    // A pointer to member, so one constant row serves any model through pending.*flag.
    Flag PendingFlags::*flag;
    ItemEcho echo;
    // The member's bare name, made from the macro argument, so it follows the flag when the row is
    // edited.
    const char* flag_name;
};

using P = PendingFlags;
using S = ItemSource;
using E = ItemEcho;

// clang-format off
#define ORVANE_ITEM(addr, n, flag, echo) \
    CommandItem{addr, n, S::requested, addr, &P::flag, echo, #flag}
// `from` is the first confirmed byte to copy: (160, 3, 156) sends confirmed 156, 157 and 158 to
// addresses 160, 161 and 162.
#define ORVANE_COPY(addr, n, from, flag, echo) \
    CommandItem{addr, n, S::confirmed, from, &P::flag, echo, #flag}

// Every item the display can write, in the order a packet carries them.
inline constexpr std::array kCommandItems{
    ORVANE_ITEM(3, 1, pending_fan_heater_count, E::general),
    ORVANE_ITEM(4, 1, pending_module_count, E::general),
    ORVANE_ITEM(5, 1, pending_fuel, E::general),
    ORVANE_ITEM(6, 1, pending_load_system, E::general),
    ORVANE_ITEM(7, 1, pending_dryer_length, E::general),
    ORVANE_ITEM(8, 1, pending_drying_mode, E::general),
    ORVANE_ITEM(11, 2, pending_hi_heat_timer_setpoint, E::general),
    ORVANE_ITEM(9, 2, pending_hi_heat_timer_reload, E::reload),
    ORVANE_ITEM(254, 2, pending_lo_heat_timer_setpoint, E::general),
    ORVANE_ITEM(252, 2, pending_lo_heat_timer_reload, E::reload),
    ORVANE_ITEM(16, 2, pending_cool_timer_setpoint, E::general),
    ORVANE_ITEM(14, 2, pending_cool_timer_reload, E::reload),
    ORVANE_ITEM(21, 2, pending_unload_timer_setpoint, E::general),
    ORVANE_ITEM(19, 2, pending_unload_timer_reload, E::reload),
    ORVANE_ITEM(26, 2, pending_out_of_grain_timer, E::general),
    ORVANE_ITEM(31, 2, pending_load_startup_delay, E::general),
    ORVANE_ITEM(41, 2, pending_unload_cleanout_delay, E::general),
    ORVANE_ITEM(46, 2, pending_fan_start_stagger, E::general),
    ORVANE_ITEM(49, 1, pending_option_flags, E::general),
    ORVANE_ITEM(50, 1, pending_plenum_temp_manager, E::general),
    ORVANE_ITEM(53, 5, clock_request, E::one_shot),
    ORVANE_ITEM(59, 2, pending_plenum_setpoint_6, E::general),
    ORVANE_ITEM(61, 2, pending_plenum_setpoint_5, E::general),
    ORVANE_ITEM(63, 2, pending_plenum_setpoint_4, E::general),
    ORVANE_ITEM(65, 2, pending_plenum_setpoint_3, E::general),
    ORVANE_ITEM(67, 2, pending_plenum_setpoint_2, E::general),
    ORVANE_ITEM(69, 2, pending_plenum_setpoint_1, E::general),
    ORVANE_ITEM(95, 1, pending_burner_differential_6, E::general),
    ORVANE_ITEM(96, 1, pending_burner_differential_5, E::general),
    ORVANE_ITEM(97, 1, pending_burner_differential_4, E::general),
    ORVANE_ITEM(98, 1, pending_burner_differential_3, E::general),
    ORVANE_ITEM(99, 1, pending_burner_differential_2, E::general),
    ORVANE_ITEM(100, 1, pending_burner_differential_1, E::general),
    ORVANE_ITEM(101, 1, pending_fan_heater_options_6, E::general),
    ORVANE_ITEM(102, 1, pending_fan_heater_options_5, E::general),
    ORVANE_ITEM(103, 1, pending_fan_heater_options_4, E::general),
    ORVANE_ITEM(104, 1, pending_fan_heater_options_3, E::general),
    ORVANE_ITEM(105, 1, pending_fan_heater_options_2, E::general),
    ORVANE_ITEM(106, 1, pending_fan_heater_options_1, E::general),
    ORVANE_ITEM(149, 2, pending_grain_temp_setpoint, E::general),
    ORVANE_ITEM(151, 2, pending_grain_temp_upper_setpoint, E::general),
    ORVANE_ITEM(153, 2, pending_grain_temp_lower_setpoint, E::general),
    ORVANE_ITEM(159, 1, pending_meter_roll_select, E::general),
    ORVANE_ITEM(156, 1, pending_meter_roll_speed_high, E::on_change),
    ORVANE_ITEM(157, 1, pending_meter_roll_speed_med, E::on_change),
    ORVANE_ITEM(158, 1, pending_meter_roll_speed_low, E::on_change),
    ORVANE_COPY(159, 4, 155, pending_meter_roll_speeds_to_control, E::control_block),
    ORVANE_COPY(161, 1, 230, pending_meter_roll_mid_speed_init, E::mid_speed_init),
    ORVANE_ITEM(163, 1, pending_bushel_calibration, E::general),
    ORVANE_ITEM(187, 1, pending_moisture_control_type, E::general),
    ORVANE_COPY(160, 3, 156, pending_meter_roll_speeds_restore, E::speeds_restore),
    ORVANE_ITEM(159, 4, pending_meter_roll_control, E::control_block),
    ORVANE_ITEM(199, 2, pending_moisture_setpoint, E::general),
    ORVANE_ITEM(202, 1, pending_printer_bin_number, E::general),
    ORVANE_ITEM(203, 1, pending_printer_grain_type, E::general),
    ORVANE_ITEM(206, 2, pending_unload_rate_max, E::general),
    ORVANE_ITEM(208, 2, pending_unload_rate_min, E::general),
    ORVANE_ITEM(216, 2, pending_printer_options, E::masked_bit6_217),
    ORVANE_ITEM(218, 2, printer_options_request, E::one_shot),
    ORVANE_ITEM(221, 2, pending_batch_count, E::general),
    ORVANE_ITEM(224, 1, pending_control_flags, E::general),
    ORVANE_ITEM(226, 1, pending_mc_setup_226, E::general),
    ORVANE_ITEM(227, 1, pending_mc_setup_227, E::general),
    ORVANE_ITEM(228, 1, pending_mc_setup_228, E::general),
    ORVANE_ITEM(229, 1, pending_mc_setup_229, E::general),
    ORVANE_ITEM(232, 2, pending_sensor_cal_232, E::general),
    ORVANE_ITEM(234, 2, pending_sensor_cal_234, E::general),
    ORVANE_ITEM(236, 1, pending_meter_roll_voltage_236, E::general),
    ORVANE_ITEM(237, 1, pending_meter_roll_voltage_237, E::general),
    ORVANE_ITEM(238, 1, pending_calibration_command, E::general),
    ORVANE_ITEM(241, 2, pending_sensor_cal_241, E::general),
    ORVANE_ITEM(243, 2, pending_sensor_cal_243, E::general),
    ORVANE_ITEM(246, 1, pending_watchdog_setting, E::general),
    ORVANE_ITEM(257, 1, pending_batch_options, E::general),
    ORVANE_ITEM(258, 2, pending_plenum_second_setpoint_2, E::general),
    ORVANE_ITEM(260, 2, pending_plenum_second_setpoint_1, E::general),
    ORVANE_ITEM(266, 1, display_settings_request, E::one_shot),
    ORVANE_ITEM(269, 2, pending_fan_run_on_time, E::general),
    ORVANE_ITEM(274, 2, pending_batch_max_time, E::general),
    ORVANE_ITEM(277, 2, pending_max_grain_temperature, E::general),
    ORVANE_ITEM(279, 1, pending_auto_start_mode, E::masked_bits01),
    ORVANE_ITEM(281, 2, pending_auto_start_281, E::general),
    ORVANE_ITEM(283, 2, pending_auto_start_283, E::general),
    ORVANE_ITEM(289, 1, pending_data_log_settings, E::general),
};
#undef ORVANE_ITEM
#undef ORVANE_COPY
// clang-format on

static_assert(kCommandItems.size() == 84);

}  // namespace orvane
