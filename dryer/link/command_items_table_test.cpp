// Every command item as the board expects it, written out from the item table of the link's
// description and checked through the packets the link builds: each flag sends its own
// address with its own byte count and bytes, one-shot flags clear themselves, and the items
// leave in the table's order.
#include <gtest/gtest.h>

#include <vector>

#include "dryer/link/command_packet.h"

namespace orvane {
namespace {

using P = PendingFlags;

// Separate from ItemSource, so the expectations below do not lean on the table being checked.
enum class From { requested, confirmed };

// One expected row. The defaults suit an ordinary requested item, which then needs three values; a
// cross copy must spell out `false` for one_shot to reach the two fields after it.
struct Item {
    unsigned address;
    unsigned n;
    Flag P::*flag;
    // Decides whether the flag should be clear or still set once the packet has been built.
    bool one_shot = false;
    From from = From::requested;
    // Read only when `from` is confirmed; otherwise the item's own address is the start.
    unsigned source = 0;  // first confirmed byte copied, for the cross copies
};

// clang-format off
const Item kItems[] = {
    {3, 1, &P::pending_fan_heater_count},
    {4, 1, &P::pending_module_count},
    {5, 1, &P::pending_fuel},
    {6, 1, &P::pending_load_system},
    {7, 1, &P::pending_dryer_length},
    {8, 1, &P::pending_drying_mode},
    {11, 2, &P::pending_hi_heat_timer_setpoint},
    {9, 2, &P::pending_hi_heat_timer_reload},
    {254, 2, &P::pending_lo_heat_timer_setpoint},
    {252, 2, &P::pending_lo_heat_timer_reload},
    {16, 2, &P::pending_cool_timer_setpoint},
    {14, 2, &P::pending_cool_timer_reload},
    {21, 2, &P::pending_unload_timer_setpoint},
    {19, 2, &P::pending_unload_timer_reload},
    {26, 2, &P::pending_out_of_grain_timer},
    {31, 2, &P::pending_load_startup_delay},
    {41, 2, &P::pending_unload_cleanout_delay},
    {46, 2, &P::pending_fan_start_stagger},
    {49, 1, &P::pending_option_flags},
    {50, 1, &P::pending_plenum_temp_manager},
    {53, 5, &P::clock_request, true},
    {59, 2, &P::pending_plenum_setpoint_6},
    {61, 2, &P::pending_plenum_setpoint_5},
    {63, 2, &P::pending_plenum_setpoint_4},
    {65, 2, &P::pending_plenum_setpoint_3},
    {67, 2, &P::pending_plenum_setpoint_2},
    {69, 2, &P::pending_plenum_setpoint_1},
    {95, 1, &P::pending_burner_differential_6},
    {96, 1, &P::pending_burner_differential_5},
    {97, 1, &P::pending_burner_differential_4},
    {98, 1, &P::pending_burner_differential_3},
    {99, 1, &P::pending_burner_differential_2},
    {100, 1, &P::pending_burner_differential_1},
    {101, 1, &P::pending_fan_heater_options_6},
    {102, 1, &P::pending_fan_heater_options_5},
    {103, 1, &P::pending_fan_heater_options_4},
    {104, 1, &P::pending_fan_heater_options_3},
    {105, 1, &P::pending_fan_heater_options_2},
    {106, 1, &P::pending_fan_heater_options_1},
    {149, 2, &P::pending_grain_temp_setpoint},
    {151, 2, &P::pending_grain_temp_upper_setpoint},
    {153, 2, &P::pending_grain_temp_lower_setpoint},
    {159, 1, &P::pending_meter_roll_select},
    {156, 1, &P::pending_meter_roll_speed_high},
    {157, 1, &P::pending_meter_roll_speed_med},
    {158, 1, &P::pending_meter_roll_speed_low},
    {159, 4, &P::pending_meter_roll_speeds_to_control, false, From::confirmed, 155},
    {161, 1, &P::pending_meter_roll_mid_speed_init, false, From::confirmed, 230},
    {163, 1, &P::pending_bushel_calibration},
    {187, 1, &P::pending_moisture_control_type},
    {160, 3, &P::pending_meter_roll_speeds_restore, false, From::confirmed, 156},
    {159, 4, &P::pending_meter_roll_control},
    {199, 2, &P::pending_moisture_setpoint},
    {202, 1, &P::pending_printer_bin_number},
    {203, 1, &P::pending_printer_grain_type},
    {206, 2, &P::pending_unload_rate_max},
    {208, 2, &P::pending_unload_rate_min},
    {216, 2, &P::pending_printer_options},
    {218, 2, &P::printer_options_request, true},
    {221, 2, &P::pending_batch_count},
    {224, 1, &P::pending_control_flags},
    {226, 1, &P::pending_mc_setup_226},
    {227, 1, &P::pending_mc_setup_227},
    {228, 1, &P::pending_mc_setup_228},
    {229, 1, &P::pending_mc_setup_229},
    {232, 2, &P::pending_sensor_cal_232},
    {234, 2, &P::pending_sensor_cal_234},
    {236, 1, &P::pending_meter_roll_voltage_236},
    {237, 1, &P::pending_meter_roll_voltage_237},
    {238, 1, &P::pending_calibration_command},
    {241, 2, &P::pending_sensor_cal_241},
    {243, 2, &P::pending_sensor_cal_243},
    {246, 1, &P::pending_watchdog_setting},
    {257, 1, &P::pending_batch_options},
    {258, 2, &P::pending_plenum_second_setpoint_2},
    {260, 2, &P::pending_plenum_second_setpoint_1},
    {266, 1, &P::display_settings_request, true},
    {269, 2, &P::pending_fan_run_on_time},
    {274, 2, &P::pending_batch_max_time},
    {277, 2, &P::pending_max_grain_temperature},
    {279, 1, &P::pending_auto_start_mode},
    {281, 2, &P::pending_auto_start_281},
    {283, 2, &P::pending_auto_start_283},
    {289, 1, &P::pending_data_log_settings},
};
// clang-format on

// Requested and confirmed bytes that tell every address, and the two areas, apart.
void distinct_bytes(DryerModel& m) {
    for (std::size_t k = 0; k < ByteArea::kSize; ++k) {
        // The value wraps at 256, and because 7 is odd, two addresses less than 256 apart never
        // share a byte. Address 3 holds 22 and address 4 holds 29.
        m.requested_params.set(k, static_cast<std::uint8_t>(k * 7 + 1));
        // One more than the requested byte at the same address, 23 against 22 at address 3, so
        // reading the wrong area shows up.
        m.dryer_status.set(k, static_cast<std::uint8_t>(k * 7 + 2));
    }
}

// One item as decoded from a packet, with as many data bytes as the packet's own count states.
struct Sent {
    unsigned address;
    std::vector<std::uint8_t> data;
};

// Builds one packet from the model and decodes it again. This changes the model, since building
// clears the one-shot flags it sends. In the packet, byte 1 is the number of items, and from byte
// 2 each item is two address bytes, a count and its data.
std::vector<Sent> build(DryerModel& m) {
    // Zeroed so that the item count starts at 0 and the loop has defined bytes to read.
    std::uint8_t tx[kTransmitBufferSize] = {};
    build_command_packet(m, tx);
    std::vector<Sent> items;
    std::size_t pos = 2;
    for (unsigned i = 0; i < tx[1]; ++i) {
        const std::uint8_t n = tx[pos + 2];
        // The address comes high byte first: 1 and 4 give 1 * 256 + 4 = 260.
        items.push_back({unsigned(tx[pos] << 8 | tx[pos + 1]),
                         std::vector<std::uint8_t>(tx + pos + 3, tx + pos + 3 + n)});
        // Steps over the three header bytes and the data: after a two-byte item at position 2, the
        // next starts at 7.
        pos += 3u + n;
    }
    return items;
}

// Sets one flag at a time, so whatever is in the packet can only come from that row.
TEST(CommandItemTable, EachFlagSendsItsOwnAddressAndBytes) {
    // The same count is asserted beside kCommandItems; adding an item means changing both numbers
    // and both tables.
    ASSERT_EQ(std::size(kItems), 84u);
    for (const Item& item : kItems) {
        SCOPED_TRACE("address " + std::to_string(item.address));
        // A fresh model for each row, because flags without one-shot stay set after the build and
        // would add items to the next packet.
        DryerModel m;
        distinct_bytes(m);
        (m.pending.*item.flag).set();
        const std::vector<Sent> sent = build(m);
        // Must stop the test on failure, since sent[0] is read next.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].address, item.address);
        // For the copy to 161 the expected byte is confirmed 230, which holds 76, while requested
        // 161 holds 104, so the two sources cannot be confused.
        const ByteArea& from = item.from == From::requested ? m.requested_params : m.dryer_status;
        const unsigned first = item.from == From::requested ? item.address : item.source;
        std::vector<std::uint8_t> expected;
        for (unsigned i = 0; i < item.n; ++i) expected.push_back(from.get(first + i));
        EXPECT_EQ(sent[0].data, expected);
        // No echo is played here, so an ordinary flag has to survive the build and only a one-shot
        // flag may be gone.
        EXPECT_EQ((m.pending.*item.flag).is_set(), !item.one_shot);
    }
}

// Sets all flags at once and drains them over as many packets as it takes, playing the board's
// part by clearing each flag as its item arrives. The items, joined across packets, must match
// kItems row by row.
TEST(CommandItemTable, EverythingPendingLeavesInTableOrder) {
    DryerModel m;
    distinct_bytes(m);
    for (const Item& item : kItems) (m.pending.*item.flag).set();
    std::vector<unsigned> order;
    // The limit keeps a builder that never runs dry from looping forever; if it is reached too
    // early, the final count fails.
    for (int cycle = 0; cycle < 40; ++cycle) {
        const std::vector<Sent> sent = build(m);
        // An empty packet means nothing is pending any more.
        if (sent.empty()) break;
        for (const Sent& s : sent) {
            // Guards the index on the next line: an item sent twice would otherwise run past the
            // end of kItems.
            ASSERT_LT(order.size(), std::size(kItems));
            // The number of items seen so far is the index of the next row. The row is found by
            // position because an address such as 159 does not identify one.
            const Item& expected = kItems[order.size()];
            EXPECT_EQ(s.address, expected.address) << "item " << order.size() + 1;
            EXPECT_EQ(s.data.size(), expected.n) << "item " << order.size() + 1;
            (m.pending.*expected.flag).clear();  // the board's echo
            order.push_back(s.address);
        }
    }
    // Catches items that never left: an early empty packet ends the loop without failing any check
    // inside it.
    EXPECT_EQ(order.size(), std::size(kItems));
}

}  // namespace
}  // namespace orvane
