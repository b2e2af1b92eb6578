#pragma once

#include <QPointer>

#include "dryer/model/dryer_model.h"
#include "dryer/shell/shell_host.h"
#include "platform/ui/dialog.h"
#include "platform/ui/prompter.h"

namespace orvane {

// Control ids of "Drying Mode Selection - 07", dialog 512.
namespace drying_mode {
inline constexpr int kDialog = 512;
inline constexpr int kContinuousFlow = 1298;
inline constexpr int kStagedBatch = 1299;
inline constexpr int kContinuousIndicator = 1297;
inline constexpr int kStagedIndicator = 1046;
inline constexpr int kAccept = 1008;
inline constexpr int kHelp = 1009;
inline constexpr int kMoistureControlSetup = 1300;

inline constexpr int kContinuousFlowSetup = 515;
inline constexpr int kStagedBatchSetup = 516;

inline constexpr const char* kHelpText =
    "This screen is used to select\nbatch or continuous flow drying. Once this\nselection has "
    "been made, the moisture control\nsetup button may be presed to setup the \nthe moisture "
    "control. This screen's appearance\ndepends on the selection of batch or continuous\n"
    "flow.\n";
inline constexpr const char* kHelpCaption = "Drying Mode Selection";
}  // namespace drying_mode

// The drying mode selection: continuous flow or staged batch, each choice sending the moisture
// control scheme that goes with it at once, and the way on to the setup of that mode.
class DryingModeSelection {
public:
    DryingModeSelection(DryerModel& model, ShellHost& host, ui::Prompter& prompter)
        : model_(model), host_(host), prompter_(prompter) {}

    ui::DialogHandler handler();
    void init(ui::Dialog& dialog);
    void command(ui::Dialog& dialog, int id);
    void show_state(ui::Dialog& dialog);

    // The continuous flow and staged batch setups close the selection they were opened from
    // when they are accepted.
    void close_if_open();

private:
    void choose(std::uint8_t mode);
    void request_changes();

    DryerModel& model_;
    ShellHost& host_;
    ui::Prompter& prompter_;
    QPointer<ui::Dialog> open_;
};

}  // namespace orvane
