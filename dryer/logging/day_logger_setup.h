#pragma once

#include "dryer/logging/long_term_log.h"
#include "dryer/model/dryer_model.h"
#include "dryer/shell/shell_host.h"
#include "platform/core/clock.h"
#include "platform/core/disk.h"
#include "platform/ui/dialog.h"
#include "platform/ui/prompter.h"

namespace orvane::logging {

namespace setup_control {
inline constexpr int dialog = 258;
inline constexpr int on = 2;
inline constexpr int off = 3;
inline constexpr int delete_log = 4;
inline constexpr int send_to_usb = 5;
inline constexpr int exit = 1219;
inline constexpr int on_mark = 1262;
inline constexpr int off_mark = 1046;
inline constexpr int used_space = 1263;
inline constexpr int progress = 1213;
}  // namespace setup_control

inline constexpr const char* kCloseToFullText =
    "Data Logger close to full.  Do you wish to open Data Logger \n Setup Window?";
inline constexpr const char* kCloseToFullCaption = "DATA LOG FILE SIZE WARNING";

// Opens the Day Data Logger Setup dialog (258) modally over `owner`; false when it could not
// be opened. The extended setup page's DATA LOGGER button and the close-to-full question
// open it through here.
bool run_day_logger_setup(ShellHost& host, ScreenId owner);

// Dialog 258, "DAY DATA LOGGER SETUP - 19": long-term logging on the board on or off, how full
// the log is, deleting it and copying it to the USB flash drive.
class DayLoggerSetup {
public:
    DayLoggerSetup(DryerModel& model, LongTermLog& log, const Disk& disk, const Clock& clock,
                   ui::Prompter& prompter);

    ui::DialogHandler handler();

private:
    void init(ui::Dialog& d);
    void show_state(ui::Dialog& d);
    void command(ui::Dialog& d, int id);
    void switch_logging(ui::Dialog& d, bool on);
    void delete_log(ui::Dialog& d);
    void send_to_usb(ui::Dialog& d);

    DryerModel& model_;
    LongTermLog& log_;
    const Disk& disk_;
    const Clock& clock_;
    ui::Prompter& prompter_;
};

}  // namespace orvane::logging
