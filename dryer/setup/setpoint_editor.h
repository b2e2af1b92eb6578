#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "dryer/model/dryer_model.h"
#include "dryer/shell/shell_host.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dialog.h"
#include "platform/ui/prompter.h"

namespace orvane {

// Control ids of the setpoint editor, dialog 101.
namespace setpoint_editor {
inline constexpr int kDialog = 101;
inline constexpr int kDigitKeys[10] = {1002, 1003, 1007, 1008, 1004, 1009, 1011, 1005, 1010, 1012};
inline constexpr int kDelete = 1006;
inline constexpr int kDefault = 1014;
inline constexpr int kClear = 1015;
inline constexpr int kAccept = 1013;
inline constexpr int kCancel = 1001;
}  // namespace setpoint_editor

// One temperature setpoint as a caller hands it to the editor: range and default in whole
// degrees F, and where the accepted value goes (16 bits, low byte first).
struct SetpointTarget {
    std::uint16_t address;
    Flag PendingFlags::*flag;
    int maximum;
    int minimum;
    int default_value;
};

// The keypad of the setpoint editor: whole degrees in the display's unit, up to three digits.
class SetpointKeypad {
public:
    // Starts from the confirmed value in degrees F, shown in the display's unit.
    SetpointKeypad(int fahrenheit, bool celsius);

    void digit(unsigned d);
    void erase();
    void clear();
    void load_default(int fahrenheit);

    int entry() const { return entry_; }
    bool celsius() const { return celsius_; }

    // What ACCEPT stores, in degrees F: nullopt when the entry is outside the range. In degrees C
    // the range is checked on the converted value, then a small correction makes the stored
    // value read back as the degrees entered.
    std::optional<int> stored_value(int minimum, int maximum) const;

private:
    void start();

    int entry_;
    bool celsius_;
    bool started_ = false;
};

// The setpoint editor (dialog 101), one for the program: the temperature page, the M/C button
// and later the drying setups fill its context and open it.
class SetpointEditor {
public:
    SetpointEditor(DryerModel& model, ui::Prompter& prompter) : model_(model), prompter_(prompter) {}

    bool open(ShellHost& host, ScreenId owner, const SetpointTarget& target);
    ui::DialogHandler handler();

    void command(ui::Dialog& dialog, int id);
    void paint(ui::Canvas& canvas) const;
    const SetpointKeypad& keypad() const { return keypad_; }

private:
    void accept(ui::Dialog& dialog);

    DryerModel& model_;
    ui::Prompter& prompter_;
    SetpointTarget target_{};
    SetpointKeypad keypad_{0, false};
};

// The text a setpoint is shown in: " %3d °F " on the pages, " %03d °F " in the editor.
std::string temperature_text(int value, bool celsius, bool zero_padded);

}  // namespace orvane
