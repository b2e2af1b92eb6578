/*
 * Lets the user type a time in minutes and seconds on two digit pads and asks the board for it
 * when it is accepted. open() stores the edit and loads the keypad from the dryer status, then
 * runs the dialog, whose commands change the keypad alone. The model's requested value is written
 * on accept, after the range check. One editor serves one edit at a time, since the edit and the
 * keypad are members that the next open() replaces.
 */
#include "dryer/setup/timer_editor.h"

#include <cstdio>
#include <string>

#include "dryer/setup/editor_text.h"
#include "dryer/setup/setup_dialog.h"

namespace orvane {
namespace {

using namespace timer_editor;
using Key = TimerKeypad::Key;

constexpr ui::Font kInfoFont{15, 400};

// The position of an id in the array is the digit it types; -1 means the id is not on this pad.
int key_of(const int (&keys)[10], int id) {
    for (int d = 0; d < 10; ++d)
        if (keys[d] == id) return d;
    return -1;
}

// "  Default = %02d : %02d  " and its kin, cut to their first 21 characters.
std::string info_line(const char* picture, MinSec t) {
    // With two-digit minutes the line is exactly 21 characters long. Three-digit minutes make it
    // 22, and the cut then takes one trailing blank, not a digit.
    char buf[48];
    std::snprintf(buf, sizeof buf, picture, t.minutes, t.seconds);
    return std::string(buf).substr(0, 21);
}

}  // namespace

// The first key on either pad clears that pad's part and leaves the other as it was: from 12 : 30,
// a first 5 for the minutes gives 5 : 30. started_ is shared, so the other part is not cleared
// later by this step.
void TimerKeypad::first_key(Key pad) {
    if (started_) return;
    started_ = true;
    (pad == Key::minutes ? minutes_ : seconds_) = 0;
}

void TimerKeypad::digit(Key pad, unsigned d) {
    first_key(pad);
    const auto v = static_cast<std::uint8_t>(d);
    if (pad == Key::minutes) {
        if (minute_digits_ == 0) {
            if (d == 0) return;  // a leading zero types nothing
            minutes_ = v;
            minute_digits_ = 1;
        } else if (minute_digits_ == 1 || (minute_digits_ == 2 && minutes_ < 25)) {
            // A third digit is taken only while the first two are below 25, so the largest entry
            // is 249 and always fits in eight bits. After 24 a 9 gives 249; after 25 it is
            // ignored.
            minutes_ = static_cast<std::uint8_t>(minutes_ * 10 + v);
            ++minute_digits_;
        }
        return;
    }
    if (second_digits_ == 0) {
        if (d == 0) return;
        seconds_ = v;
        second_digits_ = 1;
    } else if (second_digits_ == 1 && seconds_ < 6) {
        // A second digit needs a first one below 6, which keeps typed seconds at 59 or less: 7
        // followed by 5 stays 7.
        seconds_ = static_cast<std::uint8_t>(seconds_ * 10 + v);
        second_digits_ = 2;
    }
}

// Drops the last digit by integer division, so 123 becomes 12. As the very first key it clears the
// whole part. The count stops at zero, so it cannot wrap round.
void TimerKeypad::erase(Key pad) {
    first_key(pad);
    if (pad == Key::minutes) {
        minutes_ = static_cast<std::uint8_t>(minutes_ / 10);
        if (minute_digits_ > 0) --minute_digits_;
    } else {
        seconds_ = static_cast<std::uint8_t>(seconds_ / 10);
        if (second_digits_ > 0) --second_digits_;
    }
}

void TimerKeypad::load_default(MinSec value) {
    started_ = true;
    minutes_ = value.minutes;
    seconds_ = value.seconds;
    // Counts the digits of the loaded minutes so that typing goes on from them: a default of 10
    // followed by 5 gives 105.
    minute_digits_ = value.minutes >= 100 ? 3 : value.minutes >= 10 ? 2 : 1;
    second_digits_ = value.seconds >= 10 ? 1 : 0;
}

bool TimerEditor::open(ShellHost& host, ScreenId owner, const TimerEdit& edit) {
    edit_ = edit;
    // A request still waiting for its echo stays as it is, so that CANCEL changes nothing.
    setup::start_from_confirmed(model_, edit.address, 2, model_.pending.*edit.flag);
    keypad_ = TimerKeypad(model_.dryer_status.min_sec(edit.address));
    return host.run_dialog(kDialog, owner);
}

// There is nothing to do on init because open() has already set up the keypad. The callbacks hold
// a pointer to the editor, which must outlive them.
ui::DialogHandler TimerEditor::handler() {
    return {
        .init = {},
        .command = [this](ui::Dialog& d, int id) { command(d, id); },
        .paint = [this](ui::Dialog&, ui::Canvas& c) { paint(c); },
    };
}

// Accept and cancel end the dialog and return at once, and an unknown id changes nothing, so the
// repaint is reached just by keys that act on the entry.
void TimerEditor::command(ui::Dialog& d, int id) {
    if (const int m = key_of(kMinuteKeys, id); m >= 0) {
        keypad_.digit(Key::minutes, static_cast<unsigned>(m));
    } else if (const int s = key_of(kSecondKeys, id); s >= 0) {
        keypad_.digit(Key::seconds, static_cast<unsigned>(s));
    } else if (id == kMinuteDelete) {
        keypad_.erase(Key::minutes);
    } else if (id == kSecondDelete) {
        keypad_.erase(Key::seconds);
    } else if (id == kDefault) {
        keypad_.load_default(edit_.default_value);
    } else if (id == kAccept) {
        return accept(d);
    } else if (id == kCancel) {
        return d.end(kCancel);
    } else {
        return;
    }
    d.request_repaint(editor::kEntryArea);
}

void TimerEditor::accept(ui::Dialog& d) {
    const MinSec entry = keypad_.entry();
    // An entry outside the limits is reported and the dialog ends as if cancelled, before the
    // model is touched.
    if (!in_range(entry, edit_.minimum, edit_.maximum)) {
        editor::out_of_range(prompter_);
        return d.end(kCancel);
    }
    // Must come before the request below, which is given the address but not the value. The 2
    // there is the length in bytes, one for minutes and one for seconds.
    model_.requested_params.set_min_sec(edit_.address, entry);
    // Only a change goes to the board; an unchanged value needs no packet.
    setup::request_if_changed(model_, edit_.address, 2, model_.pending.*edit_.flag);
    d.end(kAccept);
}

void TimerEditor::paint(ui::Canvas& c) const {
    const unsigned left = ui::align_left | ui::align_single_line;
    c.text(info_line("  Default = %02d : %02d  ", edit_.default_value), {431, 50, 165, 15},
           kInfoFont, ui::colors::black, left);
    c.text(info_line("  Maximum = %02d : %02d  ", edit_.maximum), {420, 65, 176, 15}, kInfoFont,
           ui::colors::black, left);
    c.text(info_line("  Minimum = %02d : %02d  ", edit_.minimum), {423, 80, 173, 15}, kInfoFont,
           ui::colors::black, left);
    // Minutes are padded to three digits, the most the keypad takes, so the entry keeps its width
    // while typing: 5 and 30 show as 005 : 30.
    char entry[24];
    const MinSec e = keypad_.entry();
    std::snprintf(entry, sizeof entry, " %03d : %02d ", e.minutes, e.seconds);
    editor::paint_entry(c, entry);
}

}  // namespace orvane
