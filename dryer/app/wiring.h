#pragma once

namespace orvane {

class DryerApp;
struct AppOptions;

// Each family of screens attaches its painters, buttons and dialogs to the running program
// here, once, during start-up.
void wire_main_views(DryerApp& app);     // plenum panels, state bar, batch timers, meter roll
void wire_dryer_picture(DryerApp& app);  // dryer picture and status columns
void wire_warnings(DryerApp& app);       // warning window, help, shutdown history
void wire_setup(DryerApp& app);          // timer and temperature pages, editors, setup pages
// Remote monitoring over MQTT when the options or the settings ask for it; after the warnings,
// whose shutdown recorder it follows.
void wire_mqtt(DryerApp& app, const AppOptions& options);
void wire_logging(DryerApp& app);        // data logs, graph view, status chart, logger setup
// system diagnostics, light and switch tests, DEFAULTS switch, calibrations
void wire_diagnostics(DryerApp& app);
void wire_service(DryerApp& app);        // clock, printer, watchdog, information, M/C setpoint

}  // namespace orvane
