/*
 * Runs the setup dialog for the long-term log. Opening it copies the board's settings byte into
 * the requested parameters; a click on or off changes one bit of that copy and sends a request.
 * What the dialog shows is taken from the reported status and the log's fill level after every
 * paint, so a click shows at once but lasts only if the board reports the same. Deleting and USB
 * copying go through questions first.
 */
#include "dryer/logging/day_logger_setup.h"

#include <QProgressBar>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "dryer/logging/usb_copy.h"
#include "dryer/model/frame_layout.h"
#include "platform/ui/controls.h"

namespace orvane::logging {
namespace {

namespace sc = setup_control;
// The same offset serves the reported status and the requested parameters.
constexpr std::size_t kSettings = frame::data_log_settings.offset;

}  // namespace

bool run_day_logger_setup(ShellHost& host, ScreenId owner) {
    return host.run_dialog(sc::dialog, owner);
}

DayLoggerSetup::DayLoggerSetup(DryerModel& model, LongTermLog& log, const Disk& disk,
                               const Clock& clock, ui::Prompter& prompter)
    : model_(model), log_(log), disk_(disk), clock_(clock), prompter_(prompter) {}

ui::DialogHandler DayLoggerSetup::handler() {
    // The callbacks hold `this`, so the DayLoggerSetup must outlive the dialog that uses them.
    ui::DialogHandler h;
    h.init = [this](ui::Dialog& d) { init(d); };
    h.command = [this](ui::Dialog& d, int id) { command(d, id); };
    // The one-second task repaints the dialog after each long-term step: it follows the file
    // and the board's echo. Its controls are set right after the paint, not inside it.
    h.paint = [this](ui::Dialog& d, ui::Canvas&) {
        // Passing the client widget as context drops the pending call if that widget is destroyed
        // first.
        QTimer::singleShot(0, d.client(), [this, &d] { show_state(d); });
    };
    return h;
}

void DayLoggerSetup::init(ui::Dialog& d) {
    if (auto* bar = ui::find_control_as<QProgressBar>(d.client(), sc::progress)) {
        bar->setRange(0, 100);
        bar->setValue(0);
    }
    // Starts the request from what the board reports, so switching logging does not send stale
    // values for the other bits.
    model_.requested_params.set(kSettings, model_.dryer_status.get(kSettings));
    // Centred over the screen it opens from, 20 pixels higher, not above the top.
    d.move(d.x(), std::max(0, d.y() - 20));
    show_state(d);
}

void DayLoggerSetup::show_state(ui::Dialog& d) {
    const bool on = model_.dryer_status.bit(kSettings, 0);
    // Only changes are set: setting a control asks for another paint.
    if (ui::is_checked(d.client(), sc::on_mark) != on) ui::check_control(d.client(), sc::on_mark, on);
    // The off mark must be the opposite of `on`, so being equal to it means it is out of date.
    if (ui::is_checked(d.client(), sc::off_mark) == on) ui::check_control(d.client(), sc::off_mark, !on);
    char text[16];
    // The longest 32-bit number has 10 digits, which with the space, percent sign and terminator
    // takes 13 of the 16 bytes.
    std::snprintf(text, sizeof text, "%u %%", log_.percent());
    if (ui::control_text(d.client(), sc::used_space) != text)
        ui::set_control_text(d.client(), sc::used_space, text);
    // The text shows the percentage as it is, while the bar stops at its maximum of 100.
    if (auto* bar = ui::find_control_as<QProgressBar>(d.client(), sc::progress))
        bar->setValue(static_cast<int>(std::min(log_.percent(), 100u)));
}

void DayLoggerSetup::command(ui::Dialog& d, int id) {
    switch (id) {
        case sc::on:
        // A click on the mark does the same as one on its button.
        case sc::on_mark:
            return switch_logging(d, true);
        case sc::off:
        case sc::off_mark:
            return switch_logging(d, false);
        case sc::delete_log:
            return delete_log(d);
        case sc::send_to_usb:
            return send_to_usb(d);
        case sc::exit:
            return d.end(sc::exit);
        default:
            return;
    }
}

void DayLoggerSetup::switch_logging(ui::Dialog& d, bool on) {
    // Immediate feedback; the next show_state sets the marks back to whatever the status says.
    ui::check_control(d.client(), sc::on_mark, on);
    ui::check_control(d.client(), sc::off_mark, !on);
    const std::uint8_t settings = model_.requested_params.get(kSettings);
    // Bit 0 alone changes: 0x04 becomes 0x05 for on, and 0x05 becomes 0x04 for off.
    const auto value = static_cast<std::uint8_t>(on ? settings | 0x01 : settings & ~0x01);
    model_.request(model_.pending.pending_data_log_settings, kSettings, &value, 1);
}

void DayLoggerSetup::delete_log(ui::Dialog& d) {
    if (prompter_.ask("Delete data log file?", "DELETE?", ui::Buttons::yes_no,
                      ui::Icon::question) != ui::Answer::yes)
        return;
    log_.remove();
    // The repaint leads to show_state, which reads the new fill level.
    d.request_repaint();
}

void DayLoggerSetup::send_to_usb(ui::Dialog& d) {
    // Asks again until a drive is present; an answer other than retry gives up with nothing
    // copied.
    while (!disk_.usb_present()) {
        if (prompter_.ask("Please instert flash card into USB port.", "USB FLASH CARD NOT PRESENT",
                          ui::Buttons::retry_cancel, ui::Icon::stop) != ui::Answer::retry)
            return;
    }
    // No and cancel both end here and leave the log as it was.
    if (prompter_.ask("Copy dryer data log file to usb flash drive as DryerDataLog.dat.",
                      "DATA LOG FILE TO USB FLASH CARD", ui::Buttons::yes_no_cancel,
                      ui::Icon::information) != ui::Answer::yes)
        return;
    const UsbCopy copy = copy_long_term_log_to_usb(disk_, clock_.now());
    if (!copy.ok) {
        std::fprintf(stderr, "OrvaneDryer: could not copy the data log to the USB flash drive as %s: %s\n",
                     copy.copy_name.c_str(), copy.error.c_str());
        prompter_.ask("Could not copy file to flashdrive.", "FAILED TO COPY", ui::Buttons::ok,
                      ui::Icon::stop);
        // Leaving here keeps a failed copy from reaching the delete question, so the log is
        // offered for deletion only after a copy that succeeded.
        return;
    }
    prompter_.ask(copy.copy_name, "Successfully copied following file to USB Flash Drive.",
                  ui::Buttons::ok, ui::Icon::none);
    if (prompter_.ask("Copy successful.  Delete old data log file?", "DELETE?", ui::Buttons::yes_no,
                      ui::Icon::question) == ui::Answer::yes) {
        log_.remove();
        d.request_repaint();
    }
}

}  // namespace orvane::logging
