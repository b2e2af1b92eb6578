#pragma once

#include <cstdint>

namespace orvane {

// The windows and controls that a status frame can ask to repaint.
enum class Window : std::uint8_t {
    custom_view,                 // CUSTOM_VIEW_WINDOW, the plenum panels
    batch_drying,                // BATCH_DRYING_WINDOW
    setup_selection,             // SETUP_SELECTION_WINDOW
    right_status_bar,            // DRYER_RIGHT_STATUS_BAR_WINDOW
    out_of_grain_child,          // OUT_OF_GRAIN_CHILD_WINDOW
    load_delay_child,            // LOAD_DELAY_CHILD_WINDOW
    unload_delay_child,          // UNLOAD_DELAY_CHILD_WINDOW
    fan_delay_child,             // FAN_DELAY_CHILD_WINDOW
    dryer_pic,                   // DRYER_PIC_WINDOW
    plenum_setpoint_child,       // PLENUM_SETPOINT_CHILD_WINDOW
    grain_temp_setpoint_child,   // GRAIN_TEMP_SETPOINT_CHILD_WINDOW
    average_values,              // AVERAGE_VALUES_WINDOW
    misc_button,                 // the MISC main button
    meter_roll_dialog,           // meter roll speed dialog
    system_diagnostics_dialog,
    unload_bushels_dialog,
    light_outputs_dialog,
    switch_test_dialog,
    moisture_sensor_cal_dialog,
    mc_setpoint_dialog,
    bracketed_5_speed_dialog,
    modem_setup_button,          // "MODEM_SETUP" (36965) of the hardware setup selection page
    staged_batch_setup_dialog,
    continuous_flow_setup_dialog,
    count,
};

const char* window_name(Window w);

// What the frame decoding asks of the rest of the program. It runs on the link thread, so an
// implementation that touches windows posts the work to the GUI thread.
class DecoderEvents {
public:
    virtual ~DecoderEvents() = default;

    // plenum 0: the whole window; 1-6: only the part that shows that plenum's value.
    virtual void repaint(Window window, unsigned plenum) = 0;
    virtual bool main_screen_active() = 0;
    virtual void view_arrangement() = 0;
    virtual void batch_button_arrangement() = 0;
    virtual void record_shutdown(std::uint8_t node_id, std::uint8_t warning_id) = 0;
    virtual bool meter_roll_dialog_open() = 0;
};

}  // namespace orvane
