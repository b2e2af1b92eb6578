#pragma once

#include <functional>

#include "dryer/model/dryer_model.h"
#include "dryer/shell/shell_host.h"
#include "platform/ui/prompter.h"
#include "platform/ui/screen_window.h"

namespace orvane {

// Button ids of the two setup selection pages.
namespace setup_page {
// "SETUP_SELECTION_WINDOW"
inline constexpr int kDryingMode = 34865;
inline constexpr int kMoistureControl = 34883;
inline constexpr int kUnloadParameters = 36974;
inline constexpr int kPlenumManager = 36975;
inline constexpr int kBurnerMode = 34867;
inline constexpr int kCalibration = 36976;
inline constexpr int kAutoStart = 36996;
inline constexpr int kWatchdog = 36965;
// "EXTENDED_SETUP_SELECTION_WINDOW_NEW"
inline constexpr int kDiagnostics = 36978;
inline constexpr int kBurnerDifferential = 36979;
inline constexpr int kPrinter = 36981;
inline constexpr int kMeterRollReverse = 36991;
inline constexpr int kUnloadBushels = 36983;
inline constexpr int kClock = 36984;
inline constexpr int kUnits = 36985;
inline constexpr int kHardwareSetup = 36982;
inline constexpr int kDayLogger = 36987;
inline constexpr int kUserSettings = 36989;
inline constexpr int kClearBatchCounter = 36990;
}  // namespace setup_page

inline constexpr const char* kNotAvailableYet = "This setup is not available yet.";

// The hardware setup selection page and the extended page: one button per setup dialog, and the
// few settings changed at once after a question (units, metering roll reverse, batch counter,
// automatic start-up). Their page and return buttons belong to the shell.
class SetupPages {
public:
    SetupPages(DryerModel& model, ShellHost& host, ui::Prompter& prompter)
        : model_(model), host_(host), prompter_(prompter) {}

    // Puts the buttons on the two pages.
    void attach(ui::ScreenWindow& hardware_page, ui::ScreenWindow& extended_page);
    void press(int id);

    struct Button;
    using Opener = void (SetupPages::*)(const Button&);

    // What a button does, as the button table names it.
    void not_yet(const Button& b);
    void open_dialog(const Button& b);
    void moisture_control_setup(const Button& b);
    void auto_start_wizard(const Button& b);
    void units_of_measure(const Button& b);
    void meter_roll_reverse(const Button& b);
    void clear_batch_counter(const Button& b);

private:
    bool disable_auto_start();

    DryerModel& model_;
    ShellHost& host_;
    ui::Prompter& prompter_;
};

}  // namespace orvane
