/*
 * Lets the operator pick continuous flow or staged batch drying and passes on to the setup dialog
 * of the chosen mode. init prepares the requested values, choose edits them, and show_state
 * redraws the two indicators from them, so the requested parameters are the one state the methods
 * share. The scheme and option flags are raised as soon as a mode is chosen, while request_changes
 * deals with the mode later, on ACCEPT or just before a setup opens. open_ lets those setups close
 * this dialog from outside.
 */
#include "dryer/setup/drying_mode.h"

#include "dryer/model/frame_layout.h"
#include "dryer/setup/setup_dialog.h"
#include "platform/ui/controls.h"

namespace orvane {
namespace {

using namespace drying_mode;

constexpr std::uint8_t kModelFamily = 0x20;  // dryer_family bit 5: no staged batch
constexpr std::uint8_t kDualPlenum = 0x02;   // batch_options bit 1
constexpr std::uint8_t kModeChanged = 0x08;  // batch_options bit 3, cleared on every choice
constexpr std::uint8_t kTemperatureTwoSpeed = 1;
constexpr std::uint8_t kStagedWithMoisture = 6;

// One offset serves both the confirmed status and the requested parameters, because the two areas
// share a layout.
constexpr std::uint16_t kMode = frame::drying_mode.offset;
constexpr std::uint16_t kOptions = frame::batch_options.offset;
constexpr std::uint16_t kFlags = frame::control_flags.offset;
constexpr std::uint16_t kType = frame::moisture_control_type.offset;

}  // namespace

ui::DialogHandler DryingModeSelection::handler() {
    return {
        .init = [this](ui::Dialog& d) { init(d); },
        .command = [this](ui::Dialog& d, int id) { command(d, id); },
        .paint = {},
    };
}

void DryingModeSelection::init(ui::Dialog& d) {
    PendingFlags& p = model_.pending;
    // The requested bytes must be prepared before show_state runs, since it reads the mode from
    // them.
    setup::start_from_confirmed(model_, kMode, 1, p.pending_drying_mode);
    setup::start_from_confirmed(model_, kOptions, 1, p.pending_batch_options);
    setup::start_from_confirmed(model_, kFlags, 1, p.pending_control_flags);
    open_ = &d;
    setup::raise_by_20(d);
    show_state(d);
}

void DryingModeSelection::show_state(ui::Dialog& d) {
    const bool model_family = model_.dryer_status.get(frame::dryer_family.offset) & kModelFamily;
    // This is more than drawing: on a model family dryer the requested mode is forced to
    // continuous before the indicators are read from it. A family byte of 0x23, for example, has
    // bit 5 set and takes this path.
    if (model_family) model_.requested_params.set(kMode, frame::kDryingContinuous);
    ui::enable_control(d.client(), kStagedBatch, !model_family);
    ui::enable_control(d.client(), kStagedIndicator, !model_family);
    const std::uint8_t mode = model_.requested_params.get(kMode);
    // Each indicator is compared on its own, so a mode byte that is neither value leaves both
    // clear.
    ui::check_control(d.client(), kContinuousIndicator, mode == frame::kDryingContinuous);
    ui::check_control(d.client(), kStagedIndicator, mode == frame::kDryingBatch);
}

void DryingModeSelection::choose(std::uint8_t mode) {
    const bool continuous = mode == frame::kDryingContinuous;
    ByteArea& r = model_.requested_params;
    // Continuous flow also drops the dual plenum option. Options of 0x0F become 0x05 for
    // continuous (0x0A cleared) and 0x07 for staged batch (0x08 cleared).
    const std::uint8_t cleared = continuous ? (kDualPlenum | kModeChanged) : kModeChanged;
    r.set(kOptions, static_cast<std::uint8_t>(r.get(kOptions) & ~cleared));
    r.set(kMode, mode);
    r.set(kType, continuous ? kTemperatureTwoSpeed : kStagedWithMoisture);
    // The scheme and the options go to the board at once; the mode waits for ACCEPT.
    model_.pending.pending_moisture_control_type.set();
    model_.pending.pending_batch_options.set();
}

void DryingModeSelection::request_changes() {
    PendingFlags& p = model_.pending;
    setup::request_if_changed(model_, kMode, 1, p.pending_drying_mode);
    setup::request_if_changed(model_, kOptions, 1, p.pending_batch_options);
    setup::request_if_changed(model_, kFlags, 1, p.pending_control_flags);
}

void DryingModeSelection::command(ui::Dialog& d, int id) {
    switch (id) {
        case kContinuousFlow:
            choose(frame::kDryingContinuous);
            break;
        case kStagedBatch:
            choose(frame::kDryingBatch);
            break;
        case kAccept:
            request_changes();
            return d.end(kAccept);
        case kMoistureControlSetup: {
            // The mode is requested here too, so it does not depend on a later ACCEPT in this
            // dialog.
            request_changes();
            const bool continuous = model_.requested_params.get(kMode) == frame::kDryingContinuous;
            host_.run_dialog(continuous ? kContinuousFlowSetup : kStagedBatchSetup,
                             ScreenId::setup_selection);
            break;
        }
        case kHelp:
            prompter_.ask(kHelpText, kHelpCaption, ui::Buttons::ok_cancel, ui::Icon::none);
            return;
        default:
            return;
    }
    // A setup run from here can close this dialog through close_if_open, so d may be gone by now;
    // open_ is null once it has been destroyed.
    if (open_) show_state(d);
}

void DryingModeSelection::close_if_open() {
    // Ends with the same result as ACCEPT but requests nothing itself, because the setup button
    // has already called request_changes.
    if (open_) open_->end(kAccept);
}

}  // namespace orvane
