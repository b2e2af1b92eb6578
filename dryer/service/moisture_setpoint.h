#pragma once

#include <QPointer>

#include "dryer/model/dryer_model.h"
#include "dryer/service/moisture_entry.h"
#include "dryer/shell/shell_host.h"
#include "platform/ui/dialog.h"

namespace orvane::service {

namespace moisture_setpoint {
inline constexpr int kDialog = 225;
inline constexpr int kField = 1146;
inline constexpr int kModify = 1157;
inline constexpr int kExit = 1045;
}  // namespace moisture_setpoint

namespace moisture_keypad {
inline constexpr int kDialog = 224;
// Keys "0" .. "9" by digit.
inline constexpr int kDigitKeys[10] = {1166, 1163, 1164, 1165, 1160, 1161, 1162, 1157, 1158, 1159};
inline constexpr int kDelete = 1167;
inline constexpr int kAccept = 1168;
}  // namespace moisture_keypad

// Dialog 225, " MOISTURE SETPOINT - 26", with its keypad, dialog 224 "MODIFY M/C SETPOINT": the
// moisture setpoint the board reports, and a new one typed in tenths of a percent.
class MoistureSetpoint {
public:
    MoistureSetpoint(DryerModel& model, ShellHost& host) : model_(model), host_(host) {}

    ui::DialogHandler setpoint_handler();
    ui::DialogHandler keypad_handler();
    // The board reported a change of the setpoint (bytes 199-201).
    void setpoint_changed();

private:
    void show_confirmed();
    void typed();

    DryerModel& model_;
    ShellHost& host_;
    MoistureEntry entry_;  // for the whole run
    QPointer<ui::Dialog> setpoint_dialog_;
};

}  // namespace orvane::service
