#pragma once

#include "dryer/model/dryer_model.h"
#include "dryer/service/open_dialogs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/prompter.h"

namespace orvane::service {

namespace unload_bushels {
inline constexpr int kDialog = 226;
inline constexpr int kCalibrationField = 1146;
inline constexpr int kTotalField = 1147;
inline constexpr int kIncrease = 1171;
inline constexpr int kDecrease = 1172;
inline constexpr int kAccept = 1173;
inline constexpr int kClear = 1174;
inline constexpr int kHelp = 1175;
// The calibration in percent stays within these.
inline constexpr int kLowest = 50;
inline constexpr int kHighest = 150;
}  // namespace unload_bushels

// Dialog 226, " UNLOAD BUSHELS SETUP SCREEN - 17": the bushel counter's calibration, sent when
// accepted, and the total bushel counter, zeroed on request through the frame decoding's
// handshake.
class UnloadBushels {
public:
    UnloadBushels(DryerModel& model, ui::Prompter& prompter, OpenDialogs& open)
        : model_(model), prompter_(prompter), open_(open) {}

    ui::DialogHandler handler();

private:
    void command(ui::Dialog& d, int id);
    void show_values(ui::Dialog& d);

    DryerModel& model_;
    ui::Prompter& prompter_;
    OpenDialogs& open_;
};

}  // namespace orvane::service
