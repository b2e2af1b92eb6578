/*
 * Expands a compact list of byte ranges into a lookup table that tells, for a frame offset, which
 * windows a change there makes stale. A rule names windows to redraw whole, windows to redraw for
 * one plenum, or both, and build spreads the rules over one Repaint entry per offset. This is done
 * at compile time, so repaint_map only hands out a finished constant. An offset without a rule
 * keeps an empty entry and repaints nothing. window_name is independent of the table and turns a
 * window value into text.
 */
#include "dryer/link/repaint_map.h"

namespace orvane {
namespace {

using W = Window;

// An inclusive range of frame offsets and what a change inside it repaints. The three array fields
// are read only when per_plenum is set, and such a rule must fill in all of them, because build
// divides by element_width.
struct Rule {
    std::uint16_t first;
    std::uint16_t last;
    WindowMask whole;
    WindowMask per_plenum = 0;
    // For per-plenum rules: the array the bytes belong to (plenum = count - element index).
    std::uint16_t array_offset = 0;
    // Bytes per array element. Both bytes of a two-byte value lead to the same plenum, so offsets
    // 59 and 60 both give plenum 6.
    std::uint8_t element_width = 0;
    // Also the plenum number of the first element, since the numbers run down to 1 at the last:
    // offset 258 gives plenum 2 and offset 260 gives plenum 1.
    std::uint8_t element_count = 0;
};

// clang-format off
constexpr Rule kRules[] = {
    {3, 3, mask(W::custom_view)},
    {8, 8, mask(W::batch_drying, W::setup_selection)},
    {9, 23, mask(W::batch_drying)},
    {24, 25, mask(W::right_status_bar)},
    {26, 27, mask(W::out_of_grain_child)},
    {28, 28, mask(W::right_status_bar)},
    {31, 32, mask(W::load_delay_child)},
    {39, 40, mask(W::right_status_bar)},
    {41, 42, mask(W::unload_delay_child)},
    {43, 43, mask(W::right_status_bar)},
    {46, 47, mask(W::fan_delay_child)},
    {49, 49, mask(W::dryer_pic)},
    {52, 52, mask(W::dryer_pic, W::meter_roll_dialog, W::right_status_bar)},
    {59, 62, 0, mask(W::plenum_setpoint_child), 59, 2, 6},
    {63, 70, 0, mask(W::plenum_setpoint_child, W::custom_view), 59, 2, 6},
    {71, 82, 0, mask(W::custom_view), 71, 2, 6},
    {101, 106, mask(W::system_diagnostics_dialog)},
    {113, 118, mask(W::right_status_bar)},
    {125, 130, 0, mask(W::custom_view), 125, 1, 6},
    {131, 136, 0, mask(W::custom_view), 131, 1, 6},
    {137, 142, 0, mask(W::custom_view), 137, 1, 6},
    {143, 148, 0, mask(W::custom_view), 143, 1, 6},
    {149, 150, mask(W::grain_temp_setpoint_child)},
    {151, 154, mask(W::dryer_pic, W::grain_temp_setpoint_child)},
    {156, 158, mask(W::meter_roll_dialog)},
    {164, 167, mask(W::unload_bushels_dialog)},
    {168, 168, mask(W::dryer_pic)},
    {171, 171, mask(W::right_status_bar, W::average_values, W::batch_drying)},
    {172, 172, mask(W::right_status_bar, W::average_values)},
    {177, 178, mask(W::light_outputs_dialog)},
    {179, 179, mask(W::switch_test_dialog, W::out_of_grain_child, W::misc_button)},
    {180, 183, mask(W::switch_test_dialog)},
    {187, 187, mask(W::meter_roll_dialog)},
    {188, 188, mask(W::right_status_bar)},
    {189, 196, mask(W::moisture_sensor_cal_dialog)},
    {199, 200, mask(W::mc_setpoint_dialog)},
    {201, 201, mask(W::mc_setpoint_dialog, W::meter_roll_dialog)},
    {218, 219, mask(W::moisture_sensor_cal_dialog)},
    {220, 220, mask(W::dryer_pic)},
    {221, 222, mask(W::batch_drying)},
    {223, 223, mask(W::dryer_pic)},
    {225, 225, mask(W::switch_test_dialog, W::custom_view)},
    {230, 230, mask(W::bracketed_5_speed_dialog)},
    {232, 235, mask(W::moisture_sensor_cal_dialog)},
    {239, 240, mask(W::light_outputs_dialog)},
    {241, 244, mask(W::moisture_sensor_cal_dialog)},
    {245, 245, mask(W::dryer_pic)},
    {246, 246, mask(W::modem_setup_button)},
    {247, 248, mask(W::dryer_pic, W::batch_drying)},
    {249, 251, mask(W::dryer_pic)},
    {252, 255, mask(W::batch_drying)},
    {257, 257, mask(W::batch_drying, W::misc_button)},
    {258, 261, 0, mask(W::plenum_setpoint_child), 258, 2, 2},
    {262, 263, mask(W::dryer_pic, W::batch_drying)},
    {264, 265, mask(W::batch_drying)},
    {269, 270, mask(W::fan_delay_child)},
    {271, 271, mask(W::right_status_bar)},
    {274, 275, mask(W::staged_batch_setup_dialog)},
    {277, 278, mask(W::staged_batch_setup_dialog)},
};
// clang-format on

constexpr std::array<Repaint, frame::kDataSize> build() {
    std::array<Repaint, frame::kDataSize> map{};
    for (const Rule& r : kRules) {
        // The range must stay below kDataSize. As the map is a constant expression, a range that
        // runs past the array fails to compile.
        for (unsigned k = r.first; k <= r.last; ++k) {
            // Masks are merged, so ranges may overlap and a byte collects the windows of each rule
            // that covers it. The plenum number is assigned, not merged, so overlapping per-plenum
            // rules have to agree on it.
            map[k].whole |= r.whole;
            if (r.per_plenum) {
                map[k].per_plenum |= r.per_plenum;
                // The index counts from array_offset and not from first, so a range may begin in
                // the middle of its array. In the rule for 63 to 70, offset 63 gives (63 - 59) / 2
                // = 2 and plenum 6 - 2 = 4, while offset 70 gives index 5 and plenum 1.
                const unsigned index = (k - r.array_offset) / r.element_width;
                map[k].plenum = static_cast<std::uint8_t>(r.element_count - index);
            }
        }
    }
    return map;
}

// As a compile-time constant the table is ready before any dynamic initialisation runs and can be
// read from several threads without a lock.
constexpr std::array<Repaint, frame::kDataSize> kMap = build();

}  // namespace

const std::array<Repaint, frame::kDataSize>& repaint_map() { return kMap; }

// The switch has no default, so a compiler that checks enum switches can point out a window added
// without a name. count and values outside the enumeration fall through to the question mark, so
// the result is never null.
const char* window_name(Window w) {
    switch (w) {
        case W::custom_view: return "CUSTOM_VIEW_WINDOW";
        case W::batch_drying: return "BATCH_DRYING_WINDOW";
        case W::setup_selection: return "SETUP_SELECTION_WINDOW";
        case W::right_status_bar: return "DRYER_RIGHT_STATUS_BAR_WINDOW";
        case W::out_of_grain_child: return "OUT_OF_GRAIN_CHILD_WINDOW";
        case W::load_delay_child: return "LOAD_DELAY_CHILD_WINDOW";
        case W::unload_delay_child: return "UNLOAD_DELAY_CHILD_WINDOW";
        case W::fan_delay_child: return "FAN_DELAY_CHILD_WINDOW";
        case W::dryer_pic: return "DRYER_PIC_WINDOW";
        case W::plenum_setpoint_child: return "PLENUM_SETPOINT_CHILD_WINDOW";
        case W::grain_temp_setpoint_child: return "GRAIN_TEMP_SETPOINT_CHILD_WINDOW";
        case W::average_values: return "AVERAGE_VALUES_WINDOW";
        case W::misc_button: return "MISC button";
        case W::meter_roll_dialog: return "meter roll speed dialog";
        case W::system_diagnostics_dialog: return "system diagnostics dialog";
        case W::unload_bushels_dialog: return "unload bushels setup dialog";
        case W::light_outputs_dialog: return "light outputs dialog";
        case W::switch_test_dialog: return "switch test dialog";
        case W::moisture_sensor_cal_dialog: return "moisture sensor calibration dialog";
        case W::mc_setpoint_dialog: return "M/C setpoint dialog";
        case W::bracketed_5_speed_dialog: return "bracketed 5-speed setup dialog";
        case W::modem_setup_button: return "MODEM_SETUP button";
        case W::staged_batch_setup_dialog: return "staged batch setup dialog";
        case W::continuous_flow_setup_dialog: return "continuous flow setup dialog";
        case W::count: break;
    }
    return "?";
}

}  // namespace orvane
