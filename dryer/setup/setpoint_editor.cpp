/*
 * Lets the operator type one temperature on a keypad and turns it into a request in degrees F.
 * open takes the caller's target and loads the keypad from the confirmed value; the dialog's keys
 * then go through command to the keypad, and paint draws its entry. ACCEPT converts and checks the
 * entry before writing it. The target is kept from open on, because the default, the range, the
 * address and the flag are read from it later.
 */
#include "dryer/setup/setpoint_editor.h"

#include <cstdio>
#include <string>

#include "dryer/setup/editor_text.h"
#include "dryer/setup/setup_dialog.h"

namespace orvane {
namespace {

using namespace setpoint_editor;

int digit_of(int id) {
    // The position in kDigitKeys is the digit: id 1007 is at index 2, so it types a 2.
    for (int d = 0; d < 10; ++d)
        if (kDigitKeys[d] == id) return d;
    return -1;
}

int in_display_unit(int fahrenheit, bool celsius) {
    return celsius ? fahrenheit_to_celsius(static_cast<std::int16_t>(fahrenheit)) : fahrenheit;
}

}  // namespace

std::string temperature_text(int value, bool celsius, bool zero_padded) {
    char buf[24];
    std::snprintf(buf, sizeof buf, zero_padded ? " %03d \xC2\xB0%c " : " %3d \xC2\xB0%c ", value,
                  celsius ? 'C' : 'F');
    return buf;
}

SetpointKeypad::SetpointKeypad(int fahrenheit, bool celsius)
    : entry_(in_display_unit(fahrenheit, celsius)), celsius_(celsius) {}

void SetpointKeypad::start() {
    // The first key replaces the loaded value instead of adding to it, so DELETE pressed first
    // empties the whole entry.
    if (!started_) entry_ = 0;
    started_ = true;
}

void SetpointKeypad::digit(unsigned d) {
    start();
    // With 160 entered a fourth digit is dropped; leading zeros leave the entry at 0 and use up no
    // place.
    if (entry_ >= 100) return;  // three digits at most
    entry_ = entry_ * 10 + static_cast<int>(d);
}

void SetpointKeypad::erase() {
    start();
    entry_ /= 10;
}

void SetpointKeypad::clear() {
    started_ = true;
    entry_ = 0;
}

void SetpointKeypad::load_default(int fahrenheit) {
    // Digits typed next extend the default instead of replacing it.
    started_ = true;
    entry_ = in_display_unit(fahrenheit, celsius_);
}

std::optional<int> SetpointKeypad::stored_value(int minimum, int maximum) const {
    const int fahrenheit = celsius_ ? 9 * entry_ / 5 + 32 : entry_;
    if (fahrenheit > maximum || fahrenheit < minimum) return std::nullopt;
    if (!celsius_) return fahrenheit;
    // (F - 32) * 5 / 9 truncates; these steps make the stored F read back as the C entered.
    static constexpr int kCorrection[5] = {0, 2, 2, 2, 1};
    // 72 C gives 129 + 32 = 161 F, which would read back as 71; 72 % 5 is 2, so 2 is added, and
    // 163 F reads back as 72.
    return fahrenheit + kCorrection[entry_ % 5];
}

bool SetpointEditor::open(ShellHost& host, ScreenId owner, const SetpointTarget& target) {
    target_ = target;
    // A request still waiting for its echo stays as it is, so that CANCEL changes nothing.
    setup::start_from_confirmed(model_, target.address, 2, model_.pending.*target.flag);
    keypad_ = SetpointKeypad(model_.dryer_status.s16le(target.address),
                             model_.display_celsius.is_set());
    return host.run_dialog(kDialog, owner);
}

ui::DialogHandler SetpointEditor::handler() {
    return {
        .init = {},
        .command = [this](ui::Dialog& d, int id) { command(d, id); },
        .paint = [this](ui::Dialog&, ui::Canvas& c) { paint(c); },
    };
}

void SetpointEditor::command(ui::Dialog& d, int id) {
    if (const int digit = digit_of(id); digit >= 0) {
        keypad_.digit(static_cast<unsigned>(digit));
    } else if (id == kDelete) {
        keypad_.erase();
    } else if (id == kClear) {
        keypad_.clear();
    } else if (id == kDefault) {
        keypad_.load_default(target_.default_value);
    } else if (id == kAccept) {
        return accept(d);
    } else if (id == kCancel) {
        return d.end(kCancel);
    } else {
        return;
    }
    d.request_repaint(editor::kEntryArea);
}

void SetpointEditor::accept(ui::Dialog& d) {
    const std::optional<int> stored = keypad_.stored_value(target_.minimum, target_.maximum);
    if (!stored) {
        editor::out_of_range(prompter_);
        // A refused entry closes the editor as CANCEL does, before anything is written.
        return d.end(kCancel);
    }
    model_.requested_params.set_s16le(target_.address, static_cast<std::int16_t>(*stored));
    // Only a change goes to the board; an unchanged value needs no packet.
    setup::request_if_changed(model_, target_.address, 2, model_.pending.*target_.flag);
    d.end(kAccept);
}

void SetpointEditor::paint(ui::Canvas& c) const {
    editor::paint_entry(c, temperature_text(keypad_.entry(), keypad_.celsius(), true).c_str());
}

}  // namespace orvane
