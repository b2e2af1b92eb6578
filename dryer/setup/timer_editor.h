#pragma once

#include <cstdint>

#include "dryer/model/dryer_model.h"
#include "dryer/shell/shell_host.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dialog.h"
#include "platform/ui/prompter.h"

namespace orvane {

// Control ids of the timer editor, dialog 165.
namespace timer_editor {
inline constexpr int kDialog = 165;
inline constexpr int kMinuteKeys[10] = {1046, 1068, 1071, 1072, 1069, 1074, 1076, 1070, 1075, 1077};
inline constexpr int kMinuteDelete = 1073;
inline constexpr int kSecondKeys[10] = {1078, 1079, 1082, 1083, 1080, 1085, 1087, 1081, 1086, 1088};
inline constexpr int kSecondDelete = 1084;
inline constexpr int kDefault = 1066;
inline constexpr int kAccept = 1090;
inline constexpr int kCancel = 1089;
}  // namespace timer_editor

// One timer as a caller hands it to the editor: its range, its default, where the requested
// minutes and seconds go and which pending flag sends them.
struct TimerEdit {
    std::uint16_t address;  // minutes, then seconds
    MinSec maximum;
    MinSec default_value;
    MinSec minimum;
    Flag PendingFlags::*flag;
};

// The two keypads of the editor: minutes up to three digits (at most 249), seconds up to two
// (at most 59), typed the way the panel's keypad takes them.
class TimerKeypad {
public:
    enum class Key : std::uint8_t { minutes, seconds };

    // Starts from the confirmed value, no digits typed.
    explicit TimerKeypad(MinSec start) : minutes_(start.minutes), seconds_(start.seconds) {}

    void digit(Key pad, unsigned d);
    void erase(Key pad);  // DELETE of that keypad
    void load_default(MinSec value);

    MinSec entry() const { return {minutes_, seconds_}; }
    unsigned minute_digits() const { return minute_digits_; }
    unsigned second_digits() const { return second_digits_; }

private:
    void first_key(Key pad);

    std::uint8_t minutes_;
    std::uint8_t seconds_;
    unsigned minute_digits_ = 0;  // 0..3
    unsigned second_digits_ = 0;  // 0..2
    bool started_ = false;
};

// Whether a time lies within a range, compared in seconds.
constexpr bool in_range(MinSec t, MinSec minimum, MinSec maximum) {
    return t.total_seconds() >= minimum.total_seconds() &&
           t.total_seconds() <= maximum.total_seconds();
}

// The timer editor (dialog 165), one for the program: the timer pages, the batch drying timers
// and the staged batch setup fill its context and open it.
class TimerEditor {
public:
    TimerEditor(DryerModel& model, ui::Prompter& prompter) : model_(model), prompter_(prompter) {}

    // Fills the context for `edit` and runs the dialog over `owner`; false when it could not be
    // shown.
    bool open(ShellHost& host, ScreenId owner, const TimerEdit& edit);
    // The dialog's procedure for the context filled last.
    ui::DialogHandler handler();

    void command(ui::Dialog& dialog, int id);
    void paint(ui::Canvas& canvas) const;
    const TimerKeypad& keypad() const { return keypad_; }

private:
    void accept(ui::Dialog& dialog);

    DryerModel& model_;
    ui::Prompter& prompter_;
    TimerEdit edit_{};
    TimerKeypad keypad_{{}};
};

}  // namespace orvane
