/*
 * Ties the service dialogs to the screens through a table of callbacks keyed by dialog id.
 * Construction registers nothing; the entries exist only once attach() has run.
 */
#include "dryer/service/service_dialogs.h"

#include "dryer/service/release_notes.h"

namespace orvane::service {

ServiceDialogs::ServiceDialogs(DryerModel& model, DryerScreens& screens, Clock& clock,
                               ui::Prompter& prompter)
    : set_time(clock, prompter),
      printer(model, prompter),
      watchdog(model),
      user_settings(model),
      system_information(clock),
      moisture_setpoint(model, screens),
      screens_(screens) {}

void ServiceDialogs::attach() {
    auto& h = screens_.dialog_handlers;
    h[set_time::kDialog] = [this] { return set_time.handler(); };
    h[printer::kDialog] = [this] { return printer.handler(); };
    h[watchdog::kDialog] = [this] { return watchdog.handler(); };
    h[user_settings::kDialog] = [this] { return user_settings.handler(); };
    h[system_info::kDialog] = [this] { return system_information.handler(); };
    // Captures no this, since release notes come from a free function and hold no state in this
    // object.
    h[release_notes::kDialog] = [] { return release_notes::handler(); };
    h[moisture_setpoint::kDialog] = [this] { return moisture_setpoint.setpoint_handler(); };
    // Setpoint dialog and keypad are served by the same moisture_setpoint object, so they share
    // its state.
    h[moisture_keypad::kDialog] = [this] { return moisture_setpoint.keypad_handler(); };
}

void ServiceDialogs::repaint(Window window) {
    // Requests for other windows are ignored.
    if (window == Window::mc_setpoint_dialog) moisture_setpoint.setpoint_changed();
}

}  // namespace orvane::service
