#pragma once

// The longest values the operator's screens can be asked to show, for the text-fit test and the
// worst-case screenshots: temperatures of three digits (a shorted sensor reads above 260 F, an
// open one below -35 F), setpoints at their editors' limits, moistures of two whole digits,
// counters at the largest value their field holds, timers at their editors' longest.

#include <cstdint>

#include "dryer/model/dryer_model.h"
#include "dryer/model/frame_layout.h"

namespace orvane::test {

inline void set_temperatures(ByteArea& s, std::int16_t plenum, std::int16_t grain) {
    for (unsigned p = 1; p <= 6; ++p)
        s.set_s16le(frame::plenum_temperature.at(frame::plenum_index(p)), plenum);
    for (unsigned e = 0; e < 3; ++e)
        s.set_s16le(frame::grain_temperature.at(frame::grain_temperature_index(e)), grain);
    // Tenths of a degree, high byte first.
    s.set_u16be(frame::grain_temp_out.offset, static_cast<std::uint16_t>(grain * 10 + 9));
}

inline void set_longest_values(ByteArea& s) {
    for (unsigned p = 1; p <= 6; ++p)
        s.set_s16le(frame::plenum_setpoint.at(frame::plenum_index(p)), 250);
    s.set_s16le(frame::plenum_second_setpoint.at(0), 250);
    s.set_s16le(frame::plenum_second_setpoint.at(1), 250);
    set_temperatures(s, 288, 288);
    s.set_s16le(frame::grain_temp_setpoint.offset, 160);
    s.set_s16le(frame::grain_temp_upper_setpoint.offset, 180);
    s.set_s16le(frame::grain_temp_lower_setpoint.offset, 180);
    for (const frame::Field* f :
         {&frame::moisture_in, &frame::moisture_out, &frame::moisture_setpoint,
          &frame::moisture_value_247, &frame::moisture_value_249})
        s.set_u16be(f->offset, 999);
    s.set_u16be(frame::meter_roll_rpm.offset, 0xFFFF);
    s.set_u16be(frame::bushels_per_hour.offset, 0xFFFF);
    s.set_u16be(frame::batch_count.offset, 0xFFFF);
    for (unsigned k = 0; k < 4; ++k) s.set(frame::total_bushels.offset + k, 0xFF);
    s.set(frame::meter_roll_output.offset, 100);
    s.set(frame::speed_tenths.offset, 9);
    s.set(frame::meter_roll_speed_select.offset, 1);
    s.set(frame::speed_level.offset, 3);
    s.set_min_sec(frame::hi_heat_timer_setpoint.offset, {200, 0});
    s.set_min_sec(frame::lo_heat_timer_setpoint.offset, {200, 0});
    s.set_min_sec(frame::cool_timer_setpoint.offset, {60, 0});
    s.set_min_sec(frame::unload_timer_setpoint.offset, {60, 0});
    s.set_min_sec(frame::hi_heat_timer_remaining.offset, {188, 59});
    s.set_min_sec(frame::lo_heat_timer_remaining.offset, {188, 59});
    s.set_min_sec(frame::cool_timer_remaining.offset, {59, 59});
    s.set_min_sec(frame::unload_timer_remaining.offset, {59, 59});
    s.set_min_sec(frame::unload_cleanout_remaining.offset, {10, 0});
    s.set_min_sec(frame::emergency_cooldown_remaining.offset, {60, 0});
}

}  // namespace orvane::test
