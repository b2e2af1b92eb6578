#pragma once

#include "dryer/link/decoder_events.h"
#include "dryer/service/moisture_setpoint.h"
#include "dryer/service/printer_setup.h"
#include "dryer/service/set_time_dialog.h"
#include "dryer/service/system_information.h"
#include "dryer/service/user_settings.h"
#include "dryer/service/watchdog_setup.h"
#include "dryer/shell/dryer_screens.h"

namespace orvane::service {

// The technician's small dialogs and the operator's moisture setpoint, made once at start-up:
// clock, printer, watchdog, user settings, system information, release notes, and the
// moisture setpoint with its keypad.
class ServiceDialogs {
public:
    ServiceDialogs(DryerModel& model, DryerScreens& screens, Clock& clock, ui::Prompter& prompter);
    ServiceDialogs(const ServiceDialogs&) = delete;
    ServiceDialogs& operator=(const ServiceDialogs&) = delete;

    // Registers the dialogs with the screens, which keep references to this object: it must
    // outlive them.
    void attach();
    // A status frame asked one of these dialogs to repaint.
    void repaint(Window window);

    SetTimeDialog set_time;
    PrinterSetup printer;
    WatchdogSetup watchdog;
    UserSettings user_settings;
    SystemInformation system_information;
    MoistureSetpoint moisture_setpoint;

private:
    DryerScreens& screens_;
};

}  // namespace orvane::service
