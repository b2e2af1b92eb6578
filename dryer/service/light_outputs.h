#pragma once

#include "dryer/model/dryer_model.h"
#include "dryer/service/open_dialogs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/prompter.h"

namespace orvane::service {

namespace light_outputs {
inline constexpr int kDialog = 202;
inline constexpr int kExit = 1124;
inline constexpr int kHelp = 1044;
}  // namespace light_outputs

// Dialog 202, "Display I/O Switch Light Outputs - 28": for each light output of connectors J1
// and J2, whether the board has driven it recently and whether its wiring is shorted. The
// marks follow the board; touching them changes nothing.
class LightOutputs {
public:
    LightOutputs(const DryerModel& model, ui::Prompter& prompter, OpenDialogs& open)
        : model_(model), prompter_(prompter), open_(open) {}

    ui::DialogHandler handler();

private:
    void show_outputs(ui::Dialog& d);

    const DryerModel& model_;
    ui::Prompter& prompter_;
    OpenDialogs& open_;
};

}  // namespace orvane::service
