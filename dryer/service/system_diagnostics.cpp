/*
 * Runs the diagnostics menu: some keys open further test dialogs, others ask the user and then
 * change a setting. Opening first copies option bytes from dryer_status into requested_params, so
 * later edits start from what the board reports. Airswitch testing and the sensor shutdown go out
 * as requests, while the metering speed source is a flag in the model. The airswitch mark and
 * button text are worked out from dryer_status, so they follow the status and not the key press.
 */
#include "dryer/service/system_diagnostics.h"

#include <QTimer>

#include "dryer/model/frame_layout.h"
#include "dryer/service/airswitch.h"
#include "platform/ui/controls.h"

namespace orvane::service {
namespace {

using namespace diagnostics;

constexpr int kLightOutputsDialog = 202;
// Same number as switch_test::kDialog; the two must stay equal for the key to open that dialog.
constexpr int kSwitchTestDialog = 203;
constexpr int kMeterRollVoltageDialog = 252;
constexpr int kSensorCalibrationDialog = 223;

// The sense is inverted: a set bit means the shutdown is off.
constexpr std::uint8_t kSensorShutdownDisabled = 0x20;  // option_flags bit 5

constexpr const char* kAirswitchCaption = " AIRSWITCH TESTING - DIAGNOSTIC PURPOSES ONLY!";

constexpr const char* kHelpText =
    "Each Button is described below\nCHECK LIGHT OUTPUTS - Allows operation of \neach panel "
    "light to be tested.\nCHECK SWITCH WIRING - Allows operation of \neach panel switch to be "
    "tested.\nDISABLE AIRSWITCH - Allows airswitch to be \nbypassed while test firing the "
    "dryer.\nSETUP METERING ROLLS - Allows setup of the metering roll drive board.\nSET MR "
    "SPEED VIA SCREEN - If metering dial \nfails this selection allows metering roll "
    "\nsetpoint to be changed via touch screen. \nDISABLE METERING ROLL SENSOR - Pressing "
    "this\nbutton will allow user to disable the metering \nroll sensor failed warning. This "
    "can be done\nuntil a new sensor is acquired.\nCALIBRATE MOISTURE SENSORS - This will "
    "bring\nup the moisture calibration screen, allowing\neach moisture sensor to be "
    "calibratted\n";

}  // namespace

ui::DialogHandler SystemDiagnostics::handler() {
    return {
        .init = [this](ui::Dialog& d) { init(d); },
        .command = [this](ui::Dialog& d, int id) { command(d, id); },
        .paint = [this](ui::Dialog& d, ui::Canvas&) { paint(d); },
    };
}

void SystemDiagnostics::init(ui::Dialog& d) {
    open_.opened(Window::system_diagnostics_dialog, d);
    ByteArea& req = model_.requested_params;
    const ByteArea& s = model_.dryer_status;
    // What the board holds, over any request it has not taken yet.
    req.set(frame::option_flags.offset, s.get(frame::option_flags.offset));
    for (std::uint16_t k = frame::fan_heater_options.offset; k < frame::fan_heater_options.end(); ++k)
        req.set(k, s.get(k));
    centre_over(d, kPageRect);
    // Called directly here, not through the timer as in paint, so the mark and text are right
    // before the first paint.
    show_airswitch(d);
}

void SystemDiagnostics::paint(ui::Dialog& d) {
    // The board holds testing disabled without reporting it, and will not take a disable
    // before a power cycle: ask for testing again, at every repaint.
    if (airswitch::group(model_.dryer_status).enable_again) airswitch::request_testing(model_, false);
    // Setting a control asks for another paint, so only changes are set, after this one.
    QTimer::singleShot(0, d.client(), [this, &d] { show_airswitch(d); });
}

// Each control is compared with the wanted state and left alone when it matches. Without that,
// setting it would cause a paint, the paint would queue this method again, and the screen would
// repaint without end.
void SystemDiagnostics::show_airswitch(ui::Dialog& d) {
    const airswitch::Group g = airswitch::group(model_.dryer_status);
    if (ui::is_checked(d.client(), kAirswitchMark) != g.disabled_mark)
        ui::check_control(d.client(), kAirswitchMark, g.disabled_mark);
    if (ui::control_text(d.client(), kAirswitch) != g.button_text)
        ui::set_control_text(d.client(), kAirswitch, g.button_text);
}

void SystemDiagnostics::command(ui::Dialog& d, int id) {
    constexpr ScreenId kPage = ScreenId::extended_setup_selection;
    switch (id) {
        case kExit: return d.end(kExit);
        case kLightOutputs: host_.run_dialog(kLightOutputsDialog, kPage); return;
        case kSwitchWiring: host_.run_dialog(kSwitchTestDialog, kPage); return;
        case kSetupMeterRolls: host_.run_dialog(kMeterRollVoltageDialog, kPage); return;
        case kCalibrateSensors: host_.run_dialog(kSensorCalibrationDialog, kPage); return;
        case kAirswitch: return airswitch_testing();
        case kMeterSpeedSource: return metering_speed_source();
        case kSensorShutdown: return sensor_failure_shutdown();
        case kHelp:
            // The box only informs, so its answer is dropped.
            prompter_.ask(kHelpText, "EXIT - Exits this screen", ui::Buttons::ok_cancel,
                          ui::Icon::none);
            return;
        default: return;
    }
}

// The order of the tests matters. If testing is disabled anywhere, the only offer is to enable it;
// the power cycle lock is looked at only when nothing is disabled, so it cannot block enabling.
// Disabling takes two separate Yes answers, and No or Cancel at either one leaves without a
// request.
void SystemDiagnostics::airswitch_testing() {
    const ByteArea& s = model_.dryer_status;
    if (airswitch::testing_disabled_somewhere(s)) {
        if (prompter_.ask("Do you wish to ENABLE airswitch testing?", kAirswitchCaption,
                          ui::Buttons::yes_no_cancel, ui::Icon::question) == ui::Answer::yes)
            airswitch::request_testing(model_, false);
        return;
    }
    if (airswitch::disabling_locked(s)) {
        prompter_.ask("You must recycle power to enable the Disable Airswitch option.",
                      kAirswitchCaption, ui::Buttons::ok, ui::Icon::exclamation);
        return;
    }
    if (prompter_.ask("Do you wish to DISABLE airswitch testing?", kAirswitchCaption,
                      ui::Buttons::yes_no_cancel, ui::Icon::exclamation) != ui::Answer::yes)
        return;
    if (prompter_.ask("Pressing YES will DISABLE all airswitch testing!  Proceed?",
                      " AIRSWITCH TESTING DISABLE CONFIRMATION", ui::Buttons::yes_no_cancel,
                      ui::Icon::exclamation) != ui::Answer::yes)
        return;
    airswitch::request_testing(model_, true);
}

// The flag picks which question is asked, and only Yes flips it; No and Cancel keep the current
// source.
void SystemDiagnostics::metering_speed_source() {
    Flag& touch = model_.touch_screen_metering_speed;
    if (touch.is_set()) {
        if (prompter_.ask("Do you wish to set metering speed using knob on "
                          "\t\t\t\t\t\t\t\t\t\tlocated on front panel?",
                          " SET METERING SPEED VIA KNOB (ENCODER)?", ui::Buttons::yes_no_cancel,
                          ui::Icon::question) == ui::Answer::yes)
            touch.clear();
        return;
    }
    if (prompter_.ask("Do you wish to set metering speed using touch screen?  Selecting "
                      "\t\t\t\t\t\t\t\t\t\tyes will disable meterin roll speed adjust knob on "
                      "panel.",
                      " SET METERING SPEED VIA DISPLAY?", ui::Buttons::yes_no_cancel,
                      ui::Icon::question) == ui::Answer::yes)
        touch.set();
}

// Offers the opposite of what the board reports. The state comes from dryer_status, but the new
// byte is built on requested_params, so other option changes still waiting to be taken are not
// undone.
void SystemDiagnostics::sensor_failure_shutdown() {
    const std::uint16_t k = frame::option_flags.offset;
    // Read before the question and used again after it, so the answer is applied to the choice the
    // user was shown even if the status changes meanwhile.
    const bool disabled = model_.dryer_status.get(k) & kSensorShutdownDisabled;
    const ui::Answer a =
        disabled ? prompter_.ask("Do you wish to ENABLE the unload metering sensor?",
                                 " ENABLE METERING ROLLS SENSOR?", ui::Buttons::yes_no_cancel,
                                 ui::Icon::question)
                 : prompter_.ask("Do you wish to DISABLE the unload metering sensor failure "
                                 "shutdown?\t\t\t\t\t\t\t\tRPM / BPH measurements will always "
                                 "read as zero.",
                                 " DISABLE THE METERING ROLLS SENSOR?", ui::Buttons::yes_no_cancel,
                                 ui::Icon::question);
    if (a != ui::Answer::yes) return;
    // The other option bits keep their requested values.
    const std::uint8_t now = model_.requested_params.get(k);
    // Only bit 5 moves: disabling turns 0x05 into 0x25, enabling turns 0x25 back into 0x05. A bit
    // already in the wanted state stays as it is. The cast is needed because ~, & and | work on
    // int.
    const auto bytes = static_cast<std::uint8_t>(disabled ? now & ~kSensorShutdownDisabled
                                                          : now | kSensorShutdownDisabled);
    // The request covers the whole byte, not just the bit, which is why the other bits had to be
    // carried over.
    model_.request(model_.pending.pending_option_flags, k, &bytes, 1);
}

}  // namespace orvane::service
