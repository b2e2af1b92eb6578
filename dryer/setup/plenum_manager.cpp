/*
 * Edits the one byte that holds the plenum manager's on/off bit and its two menu choices. Opening
 * the dialog unpacks the byte into setting_, the buttons change and redraw that copy, and ACCEPT
 * packs it into the request area. CANCEL closes without writing the copy anywhere. init has to run
 * before command, because start_byte_ supplies the bit that the dialog does not edit.
 */
#include "dryer/setup/plenum_manager.h"

#include "dryer/model/frame_layout.h"
#include "dryer/setup/setup_dialog.h"
#include "platform/ui/controls.h"

namespace orvane {
namespace {

using namespace plenum_manager;

constexpr std::uint16_t kByte = frame::plenum_temp_manager.offset;
constexpr std::uint8_t kOnBit = 0x80;

constexpr const char* kTimes[8] = {"15 MINUTES", "30 MINUTES", "45 MINUTES", "1 HOUR",
                                   "1.5 HOURS",  "2 HOURS",    "3 HOURS",    "4 HOURS"};
constexpr const char* kSteps[8] = {"Select",   "2 DEG F",  "3 DEG F",  "5 DEG F",
                                   "10 DEG F", "15 DEG F", "20 DEG F", "25 DEG F"};

std::string padded(const char* text, std::size_t width) {
    std::string s(text);
    // Pads on the right only; text already as wide as the field comes back whole.
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}

std::uint8_t next(std::uint8_t i) {
    return static_cast<std::uint8_t>((i + 1) & 0x07);
}
std::uint8_t previous(std::uint8_t i) {
    // Adding 7 is one step back modulo 8, with no negative value on the way: 0 gives 7, and 3
    // gives 10 & 7 = 2.
    return static_cast<std::uint8_t>((i + 7) & 0x07);
}

}  // namespace

PlenumManagerSetting PlenumManagerSetting::from_byte(std::uint8_t b) {
    // For example 0xD3 is on, with time index 2 (45 MINUTES) and step index 3 (5 DEG F); its bit 6
    // is dropped here.
    return {(b & kOnBit) != 0, static_cast<std::uint8_t>((b >> 3) & 0x07),
            static_cast<std::uint8_t>(b & 0x07)};
}

std::uint8_t PlenumManagerSetting::to_byte(std::uint8_t previous_byte) const {
    // The masks keep an index above 7 from spilling into its neighbour's bits.
    return static_cast<std::uint8_t>((previous_byte & 0x40) | (on ? kOnBit : 0) |
                                     (time_index & 0x07) << 3 | (step_index & 0x07));
}

std::string time_between_steps_text(std::uint8_t index) {
    return padded(kTimes[index & 0x07], 10);
}
std::string step_size_text(std::uint8_t index) {
    return padded(kSteps[index & 0x07], 8);
}

ui::DialogHandler PlenumManager::handler() {
    return {
        .init = [this](ui::Dialog& d) { init(d); },
        .command = [this](ui::Dialog& d, int id) { command(d, id); },
        .paint = {},
    };
}

void PlenumManager::init(ui::Dialog& d) {
    // Worked on aside, so that CANCEL leaves a request still on its way as it is.
    start_byte_ = setup::current(model_, kByte, model_.pending.pending_plenum_temp_manager);
    setting_ = PlenumManagerSetting::from_byte(start_byte_);
    setup::raise_by_20(d);
    show_state(d);
}

void PlenumManager::show_state(ui::Dialog& d) const {
    ui::check_control(d.client(), kOn, setting_.on);
    ui::check_control(d.client(), kOff, !setting_.on);
    ui::set_control_text(d.client(), kTimeField, time_between_steps_text(setting_.time_index));
    ui::set_control_text(d.client(), kStepField, step_size_text(setting_.step_index));
}

void PlenumManager::command(ui::Dialog& d, int id) {
    switch (id) {
        case kOnOff:
            setting_.on = !setting_.on;
            break;
        case kTimeUp:
            setting_.time_index = next(setting_.time_index);
            break;
        case kTimeDown:
            setting_.time_index = previous(setting_.time_index);
            break;
        case kStepUp:
            setting_.step_index = next(setting_.step_index);
            break;
        case kStepDown:
            setting_.step_index = previous(setting_.step_index);
            break;
        case kHelp:
            prompter_.ask(kHelpText, kHelpCaption, ui::Buttons::ok_cancel, ui::Icon::none);
            // Returns without a redraw: the answer is not used and the setting has not changed.
            return;
        case kCancel:
            return d.end(kCancel);
        case kAccept: {
            // Packs over the byte read in init, so bit 6 goes out as it came in.
            model_.requested_params.set(kByte, setting_.to_byte(start_byte_));
            setup::request_if_changed(model_, kByte, 1, model_.pending.pending_plenum_temp_manager);
            return d.end(kAccept);
        }
        default:
            return;
    }
    // Reached just by the five buttons that change the setting.
    show_state(d);
}

}  // namespace orvane
