#pragma once

#include <vector>

#include "platform/ui/dialog_template.h"

namespace orvane::resources {

// The dialog resources, one family per file, each kept beside the others' numbers.
const std::vector<ui::DialogTemplate>& view_dialogs();     // dialogs of the main screen's views
const std::vector<ui::DialogTemplate>& warning_dialogs();  // help and shutdown history
const std::vector<ui::DialogTemplate>& setup_dialogs();    // keypad editors, hardware setup
const std::vector<ui::DialogTemplate>& logging_dialogs();  // graph setup, sample time, logger
// drying mode, moisture control, unload limits, plenum manager, burners, staged batch
const std::vector<ui::DialogTemplate>& mode_dialogs();
// system diagnostics, light and switch tests, DEFAULTS switch, calibrations
const std::vector<ui::DialogTemplate>& diagnostics_dialogs();
// clock, printer, watchdog, user settings, information, moisture setpoint
const std::vector<ui::DialogTemplate>& service_dialogs();

}  // namespace orvane::resources
