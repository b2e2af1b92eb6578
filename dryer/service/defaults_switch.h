#pragma once

#include "dryer/model/dryer_model.h"
#include "platform/ui/dialog.h"

namespace orvane::service {

namespace defaults_switch {
inline constexpr int kDialog = 179;
inline constexpr int kExit = 1101;
inline constexpr int kPicture = 254;  // the dip switch, set back to OFF
}  // namespace defaults_switch

// Dialog 179, "Please turn off DEFAULTS dipswitch! - 33": the board reports its DEFAULTS dip
// switch on. Shown once per run: closing it marks the switch acknowledged.
class DefaultsSwitch {
public:
    explicit DefaultsSwitch(DryerModel& model) : model_(model) {}

    ui::DialogHandler handler();

private:
    DryerModel& model_;
};

}  // namespace orvane::service
