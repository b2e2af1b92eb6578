#pragma once

#include "dryer/link/decoder_events.h"
#include "dryer/service/defaults_switch.h"
#include "dryer/service/light_outputs.h"
#include "dryer/service/meter_roll_voltage.h"
#include "dryer/service/open_dialogs.h"
#include "dryer/service/sensor_calibration.h"
#include "dryer/service/switch_test.h"
#include "dryer/service/system_diagnostics.h"
#include "dryer/service/unload_bushels.h"
#include "dryer/shell/dryer_screens.h"

namespace orvane::service {

// The technician's diagnostics and calibration dialogs, made once at start-up: system
// diagnostics with the light and switch tests, the DEFAULTS dip switch notice, and the moisture
// sensor, unload bushels and metering-roll output voltage calibrations.
class DiagnosticsScreens {
public:
    DiagnosticsScreens(DryerModel& model, DryerScreens& screens, ui::Prompter& prompter);
    DiagnosticsScreens(const DiagnosticsScreens&) = delete;
    DiagnosticsScreens& operator=(const DiagnosticsScreens&) = delete;

    // Registers the dialogs with the screens, which keep references to this object: it must
    // outlive them.
    void attach();
    // A status frame changed what an open dialog shows.
    void repaint(Window window) { open.repaint(window); }
    // The windows whose repaints come here.
    static constexpr Window kWindows[] = {
        Window::system_diagnostics_dialog, Window::light_outputs_dialog,
        Window::switch_test_dialog,        Window::moisture_sensor_cal_dialog,
        Window::unload_bushels_dialog,
    };

    OpenDialogs open;
    SystemDiagnostics system_diagnostics;
    LightOutputs light_outputs;
    SwitchTest switch_test;
    DefaultsSwitch defaults_switch;
    SensorCalibration sensor_calibration;
    UnloadBushels unload_bushels;
    MeterRollVoltage meter_roll_voltage;

private:
    DryerScreens& screens_;
};

}  // namespace orvane::service
