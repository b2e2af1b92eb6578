/*
 * Lets the user adjust the bushel counter's calibration and clear its total. The requested
 * parameters serve as the working copy: opening the dialog loads the board's calibration into
 * them, the step buttons change them, and accepting marks the value as pending if it differs from
 * the board's. Clearing goes its own way, as a command bit requested at once after a confirmation.
 * The fields are refreshed after each step and each paint.
 */
#include "dryer/service/unload_bushels.h"

#include <QTimer>
#include <cstdio>
#include <string>

#include "dryer/model/frame_layout.h"
#include "platform/ui/controls.h"

namespace orvane::service {
namespace {

using namespace unload_bushels;

constexpr std::uint16_t kCalibration = frame::bushel_calibration.offset;
constexpr std::uint16_t kCommand = frame::calibration_command.offset;
constexpr std::uint8_t kZeroTotal = 0x08;  // bit 3 of the calibration command
// The board's total is divided by this with the remainder dropped: 7199 counts show as 1 bushel,
// 7200 as 2.
constexpr std::uint32_t kCountsPerBushel = 3600;

constexpr const char* kHelpText =
    "Touching the BPH Calibration button will\ndisplay the Unload Bushels Setup screen.\nThe "
    "bushel counter can be cleared by\ntouching the CLEAR button.  However, if\nthe Bushel "
    "counter is out of calibration,\nit can be calibrated by touching the \nINCREASE and "
    "DECREASE buttons.\n\nExample: if you ran 1000 bushels \nthrough the dryer, but the counter "
    "reads\n900 bushels, then touch the DECREASE \nbutton until the calibration reads 90%,\nor "
    "if you ran 1000 bushels through the \ndryer, but the counter reads 1100 bushels,\nthen "
    "touch the INCREASE button until the \ncalibration reads 110%\n\nWhen you are finished "
    "with the calibration\nor clearing the bushel counter, touch the \nACCEPT button to return "
    "to the Hardware\nSetup Parameter screen.\n";

void set_if_changed(ui::Dialog& d, int id, const std::string& text) {
    if (ui::control_text(d.client(), id) != text) ui::set_control_text(d.client(), id, text);
}

}  // namespace

ui::DialogHandler UnloadBushels::handler() {
    return {
        .init =
            [this](ui::Dialog& d) {
                open_.opened(Window::unload_bushels_dialog, d);
                // Replaces whatever value an earlier visit left here without accepting it, so
                // stepping starts from the calibration the board reports.
                model_.requested_params.set(kCalibration, model_.dryer_status.get(kCalibration));
                centre_over(d, kPageRect);
                show_values(d);
            },
        .command = [this](ui::Dialog& d, int id) { command(d, id); },
        // Setting a field asks for another paint, so only changes are set, after this one.
        .paint =
            [this](ui::Dialog& d, ui::Canvas&) {
                QTimer::singleShot(0, d.client(), [this, &d] { show_values(d); });
            },
    };
}

void UnloadBushels::command(ui::Dialog& d, int id) {
    ByteArea& req = model_.requested_params;
    const std::uint8_t calibration = req.get(kCalibration);
    switch (id) {
        case kIncrease:
            // The limit is tested before the step: 149 becomes 150, and 150 stays. A board value
            // already above the limit is not pulled down here; only DECREASE moves it.
            if (calibration < kHighest) req.set(kCalibration, static_cast<std::uint8_t>(calibration + 1));
            return show_values(d);
        case kDecrease:
            if (calibration > kLowest) req.set(kCalibration, static_cast<std::uint8_t>(calibration - 1));
            return show_values(d);
        case kAccept:
            // An unchanged calibration raises no request, yet the dialog closes with kAccept
            // either way.
            if (calibration != model_.dryer_status.get(kCalibration))
                model_.pending.pending_bushel_calibration.set();
            return d.end(kAccept);
        case kClear: {
            // No and cancel both leave the total alone.
            if (prompter_.ask("Do you wish to ZERO total bushels?", " TOTAL BUSHEL COUNTER",
                              ui::Buttons::yes_no_cancel, ui::Icon::question) != ui::Answer::yes)
                return;
            // Held until the board reports a total of 0; the frame decoding then lets go.
            const auto bytes = static_cast<std::uint8_t>(req.get(kCommand) | kZeroTotal);
            // Does not wait for ACCEPT, and the dialog stays open.
            model_.request(model_.pending.pending_calibration_command, kCommand, &bytes, 1);
            return;
        }
        case kHelp:
            prompter_.ask(kHelpText, "BPH Calibration Help", ui::Buttons::ok_cancel, ui::Icon::none);
            return;
        default: return;
    }
}

void UnloadBushels::show_values(ui::Dialog& d) {
    char text[32];
    // The byte is promoted to int when passed, so %d prints it as a number and not as a character.
    std::snprintf(text, sizeof text, "  %d %%", model_.requested_params.get(kCalibration));
    set_if_changed(d, kCalibrationField, text);
    std::snprintf(text, sizeof text, " %u",
                  model_.dryer_status.u32le(frame::total_bushels.offset) / kCountsPerBushel);
    set_if_changed(d, kTotalField, text);
}

}  // namespace orvane::service
