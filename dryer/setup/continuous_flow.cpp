/*
 * Sets up continuous flow drying: the control scheme, the upper sensor, auto centering and the
 * grain temperature safety with its maximum. The requested parameters are the one source for the
 * display: a command changes them or opens a further editor, and show_state then rebuilds the
 * check marks, enabled controls and texts from them. init must load the fields before the first
 * show_state. ACCEPT hands over the fields in kFields and also closes the mode selection.
 */
#include "dryer/setup/continuous_flow.h"

#include <cstdio>

#include "dryer/model/frame_layout.h"
#include "dryer/setup/setup_dialog.h"
#include "platform/ui/controls.h"

namespace orvane {
namespace {

using namespace continuous_flow;

// This bit is inverted: set means the sensor is off, so the display code negates it for the
// "enabled" mark.
constexpr std::uint8_t kUpperSensorDisabled = 0x01;  // control_flags bit 0
constexpr std::uint8_t kAutoCenteringOn = 0x80;      // control_flags bit 7
constexpr std::uint8_t kSafetyEnabled = 0x20;        // display_settings bit 5
// Follows kSafetyEnabled: the safety button writes both bits together.
constexpr std::uint8_t kGrainTempCheck = 0x10;       // display_settings bit 4

constexpr std::uint16_t kType = frame::moisture_control_type.offset;
constexpr std::uint16_t kFlags = frame::control_flags.offset;
constexpr std::uint16_t kSettings = frame::display_settings.offset;
constexpr std::uint16_t kMaxTemp = frame::max_grain_temperature.offset;

// The maximum grain temperature as the setpoint editor takes it.
const SetpointTarget kMaxGrainTemperature{kMaxTemp, &PendingFlags::pending_max_grain_temperature,
                                          200, 100, 150};

// What the dialog edits; all of it is sent on ACCEPT when it changed.
constexpr setup::Field kFields[] = {
    {kType, 1, &PendingFlags::pending_moisture_control_type},
    {kFlags, 1, &PendingFlags::pending_control_flags},
    {kSettings, 1, &PendingFlags::display_settings_request},
    {kMaxTemp, 2, &PendingFlags::pending_max_grain_temperature},
};

using setup::enable_all;

}  // namespace

ui::DialogHandler ContinuousFlowSetup::handler() {
    return {
        .init = [this](ui::Dialog& d) { init(d); },
        .command = [this](ui::Dialog& d, int id) { command(d, id); },
        .paint = {},
    };
}

void ContinuousFlowSetup::init(ui::Dialog& d) {
    setup::start_from_confirmed(model_, kFields);
    open_ = &d;
    setup::raise_by_20(d);
    show_state(d);
}

// Not purely a display step: if the type byte holds no continuous flow scheme, it also requests
// one. It runs after init and after each command that does not return early.
void ContinuousFlowSetup::show_state(ui::Dialog& d) {
    const ByteArea& r = model_.requested_params;
    const std::uint8_t flags = r.get(kFlags);
    ui::check_control(d.client(), kSensorEnabled, !(flags & kUpperSensorDisabled));
    ui::check_control(d.client(), kSensorDisabled, flags & kUpperSensorDisabled);
    ui::check_control(d.client(), kAutoCenteringIndicator, flags & kAutoCenteringOn);

    // The button names what pressing it will do, so it reads "DISABLE" while the safety is on. The
    // maximum temperature can be edited only in that state.
    const bool safety = r.get(kSettings) & kSafetyEnabled;
    enable_all(d, {kMaxGrainTemp, kMaxGrainTempField}, safety);
    ui::set_control_text(d.client(), kSafety, safety ? "DISABLE" : "ENABLE");

    // The low three bits are the scheme; the staged batch bits above them are ignored here.
    std::uint8_t s = r.get(kType) & 0x07;
    if (s != scheme::kTemperatureTwoSpeed && s != scheme::kMoistureVariable &&
        s != scheme::kMoistureFiveSpeed && s != scheme::kTemperatureFiveSpeed) {
        // No continuous flow scheme (staged batch, or none yet): temperature, two speed.
        model_.request(model_.pending.pending_moisture_control_type, kType,
                       &scheme::kTemperatureTwoSpeed, 1);
        // Keeps the local copy in line with the request, so the marks below already show the two
        // speed scheme.
        s = scheme::kTemperatureTwoSpeed;
    }
    // From here on s is one of four schemes, so "not temperature" means moisture and exactly one
    // of the two groups is enabled.
    const bool temperature =
        s == scheme::kTemperatureTwoSpeed || s == scheme::kTemperatureFiveSpeed;
    ui::check_control(d.client(), kTemperatureIndicator, temperature);
    ui::check_control(d.client(), kMoistureIndicator, !temperature);
    ui::check_control(d.client(), kTwoSpeedIndicator, s == scheme::kTemperatureTwoSpeed);
    ui::check_control(d.client(), kTempFiveSpeedIndicator, s == scheme::kTemperatureFiveSpeed);
    ui::check_control(d.client(), kVariableIndicator, s == scheme::kMoistureVariable);
    ui::check_control(d.client(), kMoistureFiveSpeedIndicator, s == scheme::kMoistureFiveSpeed);
    enable_all(d,
               {kTempGroup, kTwoSpeed, kTempFiveSpeed, kTwoSpeedIndicator, kTempFiveSpeedIndicator},
               temperature);
    enable_all(d,
               {kMoistureGroup, kVariable, kMoistureFiveSpeed, kVariableIndicator,
                kMoistureFiveSpeedIndicator},
               !temperature);
    // Cuts across both groups: auto centering and the five speed setup are open to either five
    // speed scheme and greyed for two speed and variable.
    const bool five_speed = s == scheme::kMoistureFiveSpeed || s == scheme::kTemperatureFiveSpeed;
    enable_all(d, {kFiveSpeedGroup, kAutoCentering, kAutoCenteringIndicator, kFiveSpeedSetup},
               five_speed);

    // A signed 16-bit value needs at most 8 characters with " F", as in "-32768 F", so 16 bytes
    // are enough.
    char text[16];
    std::snprintf(text, sizeof text, "%d F", r.s16le(kMaxTemp));
    ui::set_control_text(d.client(), kMaxGrainTempField, text);
}

void ContinuousFlowSetup::refresh() {
    setup::refresh(open_, *this);
}

// Calls the model's request with the pending flag at once, while the bit toggles below pass no
// flag and leave that to ACCEPT.
void ContinuousFlowSetup::choose_scheme(std::uint8_t s) {
    // The whole byte: the staged batch bits do not belong to a continuous flow scheme.
    model_.request(model_.pending.pending_moisture_control_type, kType, &s, 1);
}

void ContinuousFlowSetup::command(ui::Dialog& d, int id) {
    switch (id) {
        // Choosing a kind also chooses a scheme: TEMPERATURE gives two speed, while MOISTURE
        // further down gives five speed.
        case kTemperature:
        case kTwoSpeed:
            choose_scheme(scheme::kTemperatureTwoSpeed);
            break;
        case kTempFiveSpeed:
            choose_scheme(scheme::kTemperatureFiveSpeed);
            break;
        case kMoisture:
        case kMoistureFiveSpeed:
            choose_scheme(scheme::kMoistureFiveSpeed);
            break;
        case kVariable:
            choose_scheme(scheme::kMoistureVariable);
            break;
        case kAutoCentering:
            // Toggles by reading the requested bit and writing its opposite, so two presses
            // restore the first state.
            setup::set_bits(model_, kFlags, kAutoCenteringOn,
                            !setup::requested_bits(model_, kFlags, kAutoCenteringOn));
            break;
        case kSensorSelect:
            setup::set_bits(model_, kFlags, kUpperSensorDisabled,
                            !setup::requested_bits(model_, kFlags, kUpperSensorDisabled));
            break;
        case kSafety:
            // The new state depends on the safety bit alone, but both bits are written: settings
            // of 0x31 become 0x01, and the next press gives 0x31 again.
            setup::set_bits(model_, kSettings, kSafetyEnabled | kGrainTempCheck,
                            !setup::requested_bits(model_, kSettings, kSafetyEnabled));
            break;
        case kMaxGrainTemp:
            setpoint_editor_.open(host_, ScreenId::setup_selection, kMaxGrainTemperature);
            break;
        case kFiveSpeedSetup:
            host_.run_dialog(kBracketedSetup, ScreenId::setup_selection);
            break;
        // Help changes no setting, so it returns past the redraw.
        case kHelp:
            prompter_.ask(kHelpText, kHelpCaption, ui::Buttons::ok_cancel, ui::Icon::none);
            return;
        case kAccept:
            return accept(d);
        default:
            return;
    }
    show_state(d);
}

// All four fields go in one call, including a scheme that choose_scheme has already requested.
void ContinuousFlowSetup::accept(ui::Dialog& d) {
    setup::request_if_changed(model_, kFields);
    mode_selection_.close_if_open();
    d.end(kAccept);
}

}  // namespace orvane
