#pragma once

#include <cstdint>

#include "dryer/model/dryer_model.h"
#include "dryer/service/open_dialogs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dialog.h"
#include "platform/ui/prompter.h"

namespace orvane::service {

namespace sensor_calibration {
inline constexpr int kDialog = 223;
inline constexpr int kAccept = 1147;
inline constexpr int kHelp = 1151;
inline constexpr int kWetMoistureUp = 1149;
inline constexpr int kWetMoistureDown = 1150;
inline constexpr int kWetMoistureField = 1146;
inline constexpr int kDryMoistureUp = 1045;
inline constexpr int kDryMoistureDown = 1046;
inline constexpr int kDryMoistureField = 1148;
inline constexpr int kWetTemperatureUp = 1154;
inline constexpr int kWetTemperatureDown = 1155;
inline constexpr int kWetTemperatureField = 1156;
inline constexpr int kDryTemperatureUp = 1047;
inline constexpr int kDryTemperatureDown = 1048;
inline constexpr int kDryTemperatureField = 1153;
// Offsets in tenths stay within these.
inline constexpr int kLowest = -100;
inline constexpr int kHighest = 100;
}  // namespace sensor_calibration

// Dialog 223, " MOISTURE SENSOR CALIBRATION - 13": the readings of the incoming (wet) and
// outgoing (dry) grain sensors and the four offsets that correct them, stepped in tenths and
// sent when accepted.
class SensorCalibration {
public:
    SensorCalibration(DryerModel& model, ui::Prompter& prompter, OpenDialogs& open)
        : model_(model), prompter_(prompter), open_(open) {}

    ui::DialogHandler handler();

private:
    void init(ui::Dialog& d);
    void command(ui::Dialog& d, int id);
    void paint(ui::Dialog& d, ui::Canvas& c);
    void show_offsets(ui::Dialog& d);
    void accept(ui::Dialog& d);

    DryerModel& model_;
    ui::Prompter& prompter_;
    OpenDialogs& open_;
};

}  // namespace orvane::service
