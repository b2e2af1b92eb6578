/*
 * Builds the service dialogs over one model and registers a maker of handlers for each under its
 * dialog number. The lambdas capture this object and run later, so a handler's callbacks work on
 * the dialog members kept here. Construction alone registers nothing; attach() does that.
 */
#include "dryer/service/diagnostics_screens.h"

namespace orvane::service {

// open is declared first in the class, so it is built before the dialogs that hold a reference to
// it and destroyed after them.
DiagnosticsScreens::DiagnosticsScreens(DryerModel& model, DryerScreens& screens,
                                       ui::Prompter& prompter)
    : system_diagnostics(model, screens, prompter, open),
      light_outputs(model, prompter, open),
      switch_test(model, open),
      defaults_switch(model),
      sensor_calibration(model, prompter, open),
      unload_bushels(model, prompter, open),
      meter_roll_voltage(model, open),
      screens_(screens) {}

void DiagnosticsScreens::attach() {
    auto& h = screens_.dialog_handlers;
    h[diagnostics::kDialog] = [this] { return system_diagnostics.handler(); };
    h[light_outputs::kDialog] = [this] { return light_outputs.handler(); };
    h[switch_test::kDialog] = [this] { return switch_test.handler(); };
    h[defaults_switch::kDialog] = [this] { return defaults_switch.handler(); };
    h[sensor_calibration::kDialog] = [this] { return sensor_calibration.handler(); };
    h[unload_bushels::kDialog] = [this] { return unload_bushels.handler(); };
    h[meter_roll_voltage::kDialog] = [this] { return meter_roll_voltage.handler(); };
}

}  // namespace orvane::service
