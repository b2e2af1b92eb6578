#pragma once

#include "dryer/link/display_link.h"
#include "dryer/model/dryer_model.h"
#include "dryer/monitor/dryer_readings.h"

namespace orvane {

// The main screen's readings as the operator sees them, taken with the screens' own rules (the
// state bar's line, the panels' burner words, the status columns' cells), for publishing.
DryerReadings read_dryer(const DryerModel& model, const LinkState& link);

}  // namespace orvane
