/*
 * Runs the staged batch dialog, where the operator picks what ends a batch, one or two plenum
 * temperatures, the heat and the safety limits. The model's requested bytes serve as the working
 * copy: init() loads them from the dryer's confirmed values, each button changes bits in them, and
 * show_state() then sets all the controls from them. accept() refuses to go on without a
 * criterion, otherwise requests the changed fields and closes. Time and temperature can be
 * combined, while moisture control excludes both.
 */
#include "dryer/setup/staged_batch.h"

#include <cstdio>

#include "dryer/model/frame_layout.h"
#include "dryer/setup/setup_dialog.h"
#include "platform/ui/controls.h"

namespace orvane {
namespace {

using namespace staged_batch;

// batch_options
constexpr std::uint8_t kDualBit = 0x02;
constexpr std::uint8_t kTimeBit = 0x10;
constexpr std::uint8_t kTemperatureBit = 0x20;
constexpr std::uint8_t kMoistureBit = 0x40;
// All bits that count as a criterion; accept() takes zero under this mask as nothing chosen.
constexpr std::uint8_t kCriteria = kTimeBit | kTemperatureBit | kMoistureBit;
// moisture_control_type
constexpr std::uint8_t kAutomatic = 0x80;
constexpr std::uint8_t kMoistureScheme = 0x06;  // with bit 0 clear: scheme 6
// control_flags: the heat used with moisture control
constexpr std::uint8_t kFull = 0x10;
constexpr std::uint8_t kTwoThirds = 0x20;
constexpr std::uint8_t kHalf = 0x40;
// The heats exclude each other, so heat() clears this whole mask before it sets one bit.
constexpr std::uint8_t kHeats = kFull | kTwoThirds | kHalf;
// display_settings
constexpr std::uint8_t kSafetyOn = 0x20;
constexpr std::uint8_t kGrainTempCheck = 0x10;
constexpr std::uint8_t kTimeCheck = 0x08;

constexpr std::uint16_t kOptions = frame::batch_options.offset;
constexpr std::uint16_t kType = frame::moisture_control_type.offset;
constexpr std::uint16_t kFlags = frame::control_flags.offset;
constexpr std::uint16_t kSettings = frame::display_settings.offset;
constexpr std::uint16_t kMaxTimeAt = frame::batch_max_time.offset;
constexpr std::uint16_t kMaxTempAt = frame::max_grain_temperature.offset;

const TimerEdit kMaxTimeEdit{
    kMaxTimeAt, {255, 0}, {255, 0}, {0, 0}, &PendingFlags::pending_batch_max_time};
const SetpointTarget kMaxTempEdit{kMaxTempAt, &PendingFlags::pending_max_grain_temperature, 200,
                                  100, 150};

// What ACCEPT sends when it changed; the criteria send the scheme byte themselves.
constexpr setup::Field kFields[] = {
    {kOptions, 1, &PendingFlags::pending_batch_options},
    {kFlags, 1, &PendingFlags::pending_control_flags},
    {kSettings, 1, &PendingFlags::display_settings_request},
    {kMaxTimeAt, 2, &PendingFlags::pending_batch_max_time},
    {kMaxTempAt, 2, &PendingFlags::pending_max_grain_temperature},
};

using setup::enable_all;

}  // namespace

// The order of the tests matters: moisture wins over the other two, and the pair is tested before
// the single bits. So 0x70 gives the moisture text, 0x30 the text for both, 0x20 temperature only,
// and 0 none.
const char* criteria_description(std::uint8_t options) {
    if (options & kMoistureBit) return kMoistureControl;
    const bool time = options & kTimeBit, temperature = options & kTemperatureBit;
    if (time && temperature) return kBoth;
    if (temperature) return kTemperatureOnly;
    if (time) return kTimeOnly;
    return kNone;
}

// The lambdas hold this, so the object has to outlive the dialog that uses them.
ui::DialogHandler StagedBatchSetup::handler() {
    return {
        .init = [this](ui::Dialog& d) { init(d); },
        .command = [this](ui::Dialog& d, int id) { command(d, id); },
        .paint = {},
    };
}

void StagedBatchSetup::init(ui::Dialog& d) {
    // The requested bytes must be loaded before show_state() runs, because it fills the controls
    // from them.
    setup::start_from_confirmed(model_, kFields);
    // The criteria change single bits of the scheme: they start from the dryer's byte.
    setup::start_from_confirmed(model_, kType, 1, model_.pending.pending_moisture_control_type);
    // Kept for refresh(), which redraws this dialog when a status frame asks for it.
    open_ = &d;
    setup::raise_by_20(d);
    show_state(d);
}

// The count code is one less than a count would suggest at the low end: code 0 stands for one
// fan/heater. The confirmed status is read, not a requested count.
bool StagedBatchSetup::one_fan_heater() const {
    return model_.dryer_status.get(frame::fan_heater_count_code.offset) == 0;
}

// Sets every control again from the requested bytes, so callers need not know what changed. It is
// not purely drawing: it also takes back the dual bit when the dryer has more than one fan/heater.
void StagedBatchSetup::show_state(ui::Dialog& d) {
    // Two plenum temperatures are for a dryer with one fan/heater only.
    if (!one_fan_heater()) setup::set_bits(model_, kOptions, kDualBit, false);
    const ByteArea& r = model_.requested_params;
    const std::uint8_t options = r.get(kOptions);
    // Moisture hides the other two criteria even if their bits are set, so 0x50 marks moisture
    // alone. This agrees with criteria_description().
    const bool moisture = options & kMoistureBit;
    const bool time = !moisture && (options & kTimeBit);
    const bool temperature = !moisture && (options & kTemperatureBit);
    const std::uint8_t fans = setup::current(model_, frame::fan_heater_count_code.offset,
                                             model_.pending.pending_fan_heater_count);
    // The dual mark needs both the option bit and fan code 0; in all other cases the single mark
    // is shown.
    const bool dual = (options & kDualBit) && fans == 0;
    QWidget* c = d.client();

    ui::check_control(c, kTimeIndicator, time);
    ui::check_control(c, kTemperatureIndicator, temperature);
    ui::check_control(c, kMoistureIndicator, moisture);
    // The plenum choices and the heat choices are enabled in turn: the first apply without
    // moisture control, the second only with it.
    enable_all(d, {kTempGroup, kSingle, kDual, kSinglePlenum, kDualPlenum}, !moisture);
    enable_all(d,
               {kMoistureGroup, kFullHeatButton, kTwoThirdsButton, kHalfButton, kFullHeat,
                kTwoThirdsHeat, kHalfHeat},
               moisture);
    ui::check_control(c, kSinglePlenum, !dual);
    ui::check_control(c, kDualPlenum, dual);

    const std::uint8_t flags = r.get(kFlags);
    ui::check_control(c, kFullHeat, flags & kFull);
    ui::check_control(c, kTwoThirdsHeat, flags & kTwoThirds);
    ui::check_control(c, kHalfHeat, flags & kHalf);

    const bool safety = r.get(kSettings) & kSafetyOn;
    // Each limit backs up a criterion that does not watch that quantity itself. Ending by time or
    // moisture opens the grain temperature limit, ending by temperature opens the time limit, and
    // time with temperature opens both. With safety off neither can be edited.
    enable_all(d, {kMaxGrainTemp, kMaxGrainTempField}, safety && (time || moisture));
    enable_all(d, {kMaxTime, kMaxTimeField}, safety && temperature);
    // The caption names what a press will do, not the present state.
    ui::set_control_text(c, kSafety, safety ? "DISABLE" : "ENABLE");

    ui::set_control_text(c, kDescription, criteria_description(options));
    // Two ints of 11 characters at most, the colon and the terminator make exactly 24. A time of
    // 90 minutes and 5 seconds reads "090:05".
    char text[24];
    const MinSec t = r.min_sec(kMaxTimeAt);
    std::snprintf(text, sizeof text, "%03d:%02d", t.minutes, t.seconds);
    ui::set_control_text(c, kMaxTimeField, text);
    std::snprintf(text, sizeof text, "%d F", r.s16le(kMaxTempAt));
    ui::set_control_text(c, kMaxGrainTempField, text);
}

void StagedBatchSetup::refresh() {
    setup::refresh(open_, *this);
}

void StagedBatchSetup::time() {
    // Both states are read before any bit changes, since the new criterion and its check depend on
    // the old ones.
    const bool on = !setup::requested_bits(model_, kOptions, kTimeBit);
    const bool safety = setup::requested_bits(model_, kSettings, kSafetyOn);
    setup::set_bits(model_, kOptions, kTimeBit, on);
    // Switching time off drops the grain temperature check in any case; switching it on sets the
    // check only while safety is on.
    if (!on)
        setup::set_bits(model_, kSettings, kGrainTempCheck, false);
    else if (safety)
        setup::set_bits(model_, kSettings, kGrainTempCheck, true);
    setup::set_bits(model_, kOptions, kMoistureBit, false);
    // Leaving moisture control also clears its scheme bits, so a type byte of 0x86 becomes 0x00
    // and other bits are kept.
    setup::set_bits(model_, kType, kAutomatic | kMoistureScheme, false);
    // The type byte is not in kFields, so accept() would not pick up this change; the flag has to
    // be set here.
    model_.pending.pending_moisture_control_type.set();
}

void StagedBatchSetup::temperature() {
    // This must come before the moisture bit is cleared further down. It drops the grain
    // temperature check that moisture() may have set, which ending by temperature does not use.
    if (setup::requested_bits(model_, kOptions, kMoistureBit))
        setup::set_bits(model_, kSettings, kGrainTempCheck, false);
    const bool on = !setup::requested_bits(model_, kOptions, kTemperatureBit);
    const bool safety = setup::requested_bits(model_, kSettings, kSafetyOn);
    setup::set_bits(model_, kOptions, kTemperatureBit, on);
    if (!on)
        setup::set_bits(model_, kSettings, kTimeCheck, false);
    else if (safety)
        setup::set_bits(model_, kSettings, kTimeCheck, true);
    setup::set_bits(model_, kOptions, kMoistureBit, false);
    // Temperature keeps the automatic bit but not the scheme bits: 0x86 becomes 0x80.
    setup::set_bits(model_, kType, kAutomatic, true);
    setup::set_bits(model_, kType, kMoistureScheme, false);
    model_.pending.pending_moisture_control_type.set();
}

// Unlike time() and temperature() this is no toggle: a second press leaves moisture selected. It
// clears the other criteria and the dual plenum choice.
void StagedBatchSetup::moisture() {
    const bool safety = setup::requested_bits(model_, kSettings, kSafetyOn);
    setup::set_bits(model_, kSettings, kTimeCheck, true);
    setup::set_bits(model_, kSettings, kGrainTempCheck, safety);
    setup::set_bits(model_, kOptions, kTimeBit | kTemperatureBit | kDualBit, false);
    setup::set_bits(model_, kOptions, kMoistureBit, true);
    setup::set_bits(model_, kType, kAutomatic | kMoistureScheme, true);
    model_.pending.pending_moisture_control_type.set();
    // Selecting moisture starts at full heat, and pressing it again resets a lower heat chosen
    // since.
    heat(kFull);
}

void StagedBatchSetup::dual() {
    // The answer to the message is ignored: either button leaves the dual bit cleared.
    if (!one_fan_heater()) {
        prompter_.ask(kDualRefused, kDualRefusedCaption, ui::Buttons::retry_cancel,
                      ui::Icon::information);
        setup::set_bits(model_, kOptions, kDualBit, false);
        return;
    }
    setup::set_bits(model_, kOptions, kDualBit, true);
}

void StagedBatchSetup::heat(std::uint8_t bit) {
    // Clearing first keeps exactly one heat set. Choosing two thirds with flags 0x18 gives 0x08
    // and then 0x28, and the unrelated bit 0x08 survives.
    setup::set_bits(model_, kFlags, kHeats, false);
    setup::set_bits(model_, kFlags, bit, true);
    model_.pending.pending_control_flags.set();
}

void StagedBatchSetup::safety() {
    if (setup::requested_bits(model_, kSettings, kSafetyOn)) {
        setup::set_bits(model_, kSettings, kSafetyOn, false);
        return;
    }
    // Turning safety on derives both checks from the chosen criteria instead of keeping old ones.
    // Options 0x10 set the grain temperature check and clear the time check; 0x30 sets both.
    const std::uint8_t options = model_.requested_params.get(kOptions);
    setup::set_bits(model_, kSettings, kSafetyOn, true);
    setup::set_bits(model_, kSettings, kGrainTempCheck, options & (kTimeBit | kMoistureBit));
    setup::set_bits(model_, kSettings, kTimeCheck, options & kTemperatureBit);
}

// Cases that break redraw the dialog below; help, accept and unknown ids return without it.
void StagedBatchSetup::command(ui::Dialog& d, int id) {
    switch (id) {
        case kTime:
            time();
            break;
        case kTemperature:
            temperature();
            break;
        case kMoisture:
            moisture();
            break;
        case kSingle:
            setup::set_bits(model_, kOptions, kDualBit, false);
            break;
        case kDual:
            dual();
            break;
        case kFullHeatButton:
            heat(kFull);
            break;
        case kTwoThirdsButton:
            heat(kTwoThirds);
            break;
        case kHalfButton:
            heat(kHalf);
            break;
        case kSafety:
            safety();
            break;
        case kMaxTime:
            timer_editor_.open(host_, ScreenId::setup_selection, kMaxTimeEdit);
            break;
        case kMaxGrainTemp:
            setpoint_editor_.open(host_, ScreenId::setup_selection, kMaxTempEdit);
            break;
        case kHelp:
            prompter_.ask(kHelpText, kHelpCaption, ui::Buttons::ok_cancel, ui::Icon::none);
            return;
        case kAccept:
            return accept(d);
        default:
            return;
    }
    show_state(d);
    d.request_repaint();
}

void StagedBatchSetup::accept(ui::Dialog& d) {
    // Without a criterion the dialog stays open and the edits are kept.
    if (!(model_.requested_params.get(kOptions) & kCriteria)) {
        prompter_.ask(kNoCriteria, kNoCriteriaCaption, ui::Buttons::ok_cancel, ui::Icon::none);
        return;
    }
    setup::request_if_changed(model_, kFields);
    // The drying mode dialog is closed as well if it is open, before this one ends.
    mode_selection_.close_if_open();
    d.end(kAccept);
}

}  // namespace orvane
