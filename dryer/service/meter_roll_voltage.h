#pragma once

#include "dryer/model/dryer_model.h"
#include "dryer/service/open_dialogs.h"
#include "platform/ui/dialog.h"

namespace orvane::service {

namespace meter_roll_voltage {
inline constexpr int kDialog = 252;
inline constexpr int kMinimumUp = 1215;
inline constexpr int kMinimumDown = 1216;
inline constexpr int kMaximumUp = 1045;
inline constexpr int kMaximumDown = 1046;
inline constexpr int kMinimumPercent = 1146;
inline constexpr int kMaximumPercent = 1147;
inline constexpr int kMinimumVolts = 1148;
inline constexpr int kMaximumVolts = 1149;
inline constexpr int kDefault = 1217;
inline constexpr int kAccept = 1219;
inline constexpr int kCancel = 1220;
// Output levels, 0-255 for 0-10 V.
inline constexpr int kMinimumLowest = 0;
inline constexpr int kMinimumHighest = 64;
inline constexpr int kMaximumLowest = 165;
inline constexpr int kMaximumHighest = 255;
inline constexpr int kMinimumDefault = 32;
inline constexpr int kMaximumDefault = 190;
}  // namespace meter_roll_voltage

// Dialog 252, "Meter Rolls Output Voltage Setup - 27": the metering-roll drive's output level at
// minimum and at maximum speed. Every step goes to the board at once, with the calibration
// command that tells it which end is being set; leaving ends the setting.
class MeterRollVoltage {
public:
    MeterRollVoltage(DryerModel& model, OpenDialogs& open) : model_(model), open_(open) {}

    ui::DialogHandler handler();

private:
    void command(ui::Dialog& d, int id);
    void step_minimum(ui::Dialog& d, int delta);
    void step_maximum(ui::Dialog& d, int delta);
    void show_levels(ui::Dialog& d, const char* percent_format, const char* volts_format,
                     bool minimum, bool maximum);

    DryerModel& model_;
    OpenDialogs& open_;
    int minimum_ = 0;
    int maximum_ = 0;
};

}  // namespace orvane::service
