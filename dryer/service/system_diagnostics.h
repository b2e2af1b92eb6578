#pragma once

#include "dryer/model/dryer_model.h"
#include "dryer/service/open_dialogs.h"
#include "dryer/shell/shell_host.h"
#include "platform/ui/dialog.h"
#include "platform/ui/prompter.h"

namespace orvane::service {

namespace diagnostics {
inline constexpr int kDialog = 168;
inline constexpr int kExit = 1043;
inline constexpr int kSetupMeterRolls = 1044;
inline constexpr int kAirswitch = 1045;
inline constexpr int kMeterSpeedSource = 1046;
inline constexpr int kAirswitchMark = 1047;
inline constexpr int kLightOutputs = 1048;
inline constexpr int kSwitchWiring = 1049;
inline constexpr int kHelp = 1050;
inline constexpr int kSensorShutdown = 1052;
inline constexpr int kCalibrateSensors = 1138;
}  // namespace diagnostics

// Dialog 168, "System Diagnostics - 14": the light and switch tests, the metering-roll output
// voltage and moisture sensor calibrations, airswitch testing of the fan/heaters, where the
// metering-roll speed is set, and the metering-roll sensor failure shutdown.
class SystemDiagnostics {
public:
    SystemDiagnostics(DryerModel& model, ShellHost& host, ui::Prompter& prompter,
                      OpenDialogs& open)
        : model_(model), host_(host), prompter_(prompter), open_(open) {}

    ui::DialogHandler handler();

private:
    void init(ui::Dialog& d);
    void command(ui::Dialog& d, int id);
    void paint(ui::Dialog& d);
    void show_airswitch(ui::Dialog& d);
    void airswitch_testing();
    void metering_speed_source();
    void sensor_failure_shutdown();

    DryerModel& model_;
    ShellHost& host_;
    ui::Prompter& prompter_;
    OpenDialogs& open_;
};

}  // namespace orvane::service
