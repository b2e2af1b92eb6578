/*
 * Lets the technician step the two ends of the output level and sends each change to the board as
 * it is made. init copies the levels from the status bytes into minimum_ and maximum_; from then
 * on the buttons change these copies, and every display and request is made from them. Paints
 * therefore show the copies and do not read the status again. Both ways out send the command that
 * ends the setting before the dialog closes.
 */
#include "dryer/service/meter_roll_voltage.h"

#include <QTimer>
#include <cstdio>
#include <string>

#include "dryer/model/frame_layout.h"
#include "platform/ui/controls.h"

namespace orvane::service {
namespace {

using namespace meter_roll_voltage;

// The maximum comes first in the frame, the reverse of the dialog's usual order, so the two
// indexes must not be swapped.
constexpr std::uint16_t kMaximumLevel = frame::meter_roll_voltage_cal.at(0);  // 236
constexpr std::uint16_t kMinimumLevel = frame::meter_roll_voltage_cal.at(1);  // 237
constexpr std::uint16_t kCommand = frame::calibration_command.offset;
constexpr std::uint8_t kSettingMaximum = 1;
constexpr std::uint8_t kSettingMinimum = 2;
constexpr std::uint8_t kNoSetting = 0;

// The formats of a repaint; a step shows its side with a leading blank.
constexpr const char* kPercent = "%3.2f %%";
constexpr const char* kVolts = "~%3.1f V";
constexpr const char* kStepPercent = " %3.2f %%";
constexpr const char* kStepVolts = " ~%3.1f V";

// 24 characters are ample for a byte level: the longest text, a step to 100 percent, takes 9.
std::string level_text(const char* format, double value) {
    char text[24];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Writes only text that differs, so a paint with nothing new leaves the controls alone.
void set_if_changed(ui::Dialog& d, int id, const std::string& text) {
    if (ui::control_text(d.client(), id) != text) ui::set_control_text(d.client(), id, text);
}

}  // namespace

ui::DialogHandler MeterRollVoltage::handler() {
    return {
        .init =
            [this](ui::Dialog& d) {
                // The level is taken as reported, without fitting it to the range of the buttons.
                minimum_ = model_.dryer_status.get(kMinimumLevel);
                maximum_ = model_.dryer_status.get(kMaximumLevel);
                centre_over(d, parent_rect(open_, Window::system_diagnostics_dialog));
                show_levels(d, kPercent, kVolts, true, true);
            },
        .command = [this](ui::Dialog& d, int id) { command(d, id); },
        .paint =
            [this](ui::Dialog& d, ui::Canvas&) {
                QTimer::singleShot(0, d.client(),
                                   [this, &d] { show_levels(d, kPercent, kVolts, true, true); });
            },
    };
}

void MeterRollVoltage::command(ui::Dialog& d, int id) {
    switch (id) {
        case kMinimumUp: return step_minimum(d, +1);
        case kMinimumDown: return step_minimum(d, -1);
        case kMaximumUp: return step_maximum(d, +1);
        case kMaximumDown: return step_maximum(d, -1);
        case kDefault: {
            // Shown as 12.55 % and ~1.3 V for level 32, and 74.51 % and ~7.5 V for level 190.
            minimum_ = kMinimumDefault;
            maximum_ = kMaximumDefault;
            show_levels(d, kPercent, kVolts, true, true);
            const auto low = static_cast<std::uint8_t>(minimum_);
            const auto high = static_cast<std::uint8_t>(maximum_);
            model_.request(model_.pending.pending_meter_roll_voltage_237, kMinimumLevel, &low, 1);
            model_.request(model_.pending.pending_meter_roll_voltage_236, kMaximumLevel, &high, 1);
            return;
        }
        case kAccept:
        case kCancel: {
            // Levels already sent stay in force either way; the setting ends.
            const std::uint8_t none = kNoSetting;
            model_.request(model_.pending.pending_calibration_command, kCommand, &none, 1);
            // The dialog's result is the id of the button pressed, which is all that tells ACCEPT
            // from CANCEL here.
            return d.end(id);
        }
        default: return;
    }
}

void MeterRollVoltage::step_minimum(ui::Dialog& d, int delta) {
    // Each limit stops only the step away from the range: a reported minimum of 100 cannot go up
    // but can come down to 99. At a limit the level stays, and is still shown and sent.
    if (delta > 0 && minimum_ < kMinimumHighest) ++minimum_;
    if (delta < 0 && minimum_ > kMinimumLowest) --minimum_;
    // From 32 to 33 this shows 12.94 % and ~1.3 V with a leading blank; the next paint writes both
    // again without it.
    show_levels(d, kStepPercent, kStepVolts, true, false);
    const std::uint8_t setting = kSettingMinimum;
    const auto level = static_cast<std::uint8_t>(minimum_);
    // Sent with every step, not just the first, because the technician may go from one end's
    // buttons to the other's at any time.
    model_.request(model_.pending.pending_calibration_command, kCommand, &setting, 1);
    model_.request(model_.pending.pending_meter_roll_voltage_237, kMinimumLevel, &level, 1);
}

void MeterRollVoltage::step_maximum(ui::Dialog& d, int delta) {
    if (delta > 0 && maximum_ < kMaximumHighest) ++maximum_;
    if (delta < 0 && maximum_ > kMaximumLowest) --maximum_;
    show_levels(d, kStepPercent, kStepVolts, false, true);
    const std::uint8_t setting = kSettingMaximum;
    // The limits keep a stepped level within 0 to 255, so the cast to a byte loses nothing.
    const auto level = static_cast<std::uint8_t>(maximum_);
    model_.request(model_.pending.pending_calibration_command, kCommand, &setting, 1);
    model_.request(model_.pending.pending_meter_roll_voltage_236, kMaximumLevel, &level, 1);
}

// The flags pick which end is rewritten, so a step leaves the other side's text as it stands.
void MeterRollVoltage::show_levels(ui::Dialog& d, const char* percent_format,
                                   const char* volts_format, bool minimum, bool maximum) {
    if (minimum) {
        // Level 255 is full scale, 100 % or 10 V. Dividing by 255.0 keeps the fraction that
        // integer division would drop.
        set_if_changed(d, kMinimumPercent, level_text(percent_format, minimum_ * 100.0 / 255.0));
        set_if_changed(d, kMinimumVolts, level_text(volts_format, minimum_ * 10.0 / 255.0));
    }
    if (maximum) {
        set_if_changed(d, kMaximumPercent, level_text(percent_format, maximum_ * 100.0 / 255.0));
        set_if_changed(d, kMaximumVolts, level_text(volts_format, maximum_ * 10.0 / 255.0));
    }
}

}  // namespace orvane::service
