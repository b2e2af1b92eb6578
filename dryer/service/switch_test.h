#pragma once

#include "dryer/model/dryer_model.h"
#include "dryer/service/open_dialogs.h"
#include "platform/ui/dialog.h"

namespace orvane::service {

namespace switch_test {
inline constexpr int kDialog = 203;
inline constexpr int kExit = 1126;
}  // namespace switch_test

// Dialog 203, "Display I/O Switch Test - 31": one mark per switch input of the Display I/O
// board, its dip switches and the DRYER TYPE switches, following the board.
class SwitchTest {
public:
    SwitchTest(const DryerModel& model, OpenDialogs& open) : model_(model), open_(open) {}

    ui::DialogHandler handler();

private:
    void show_switches(ui::Dialog& d);

    const DryerModel& model_;
    OpenDialogs& open_;
};

}  // namespace orvane::service
