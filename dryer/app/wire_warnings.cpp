#include "dryer/app/dryer_app.h"
#include "dryer/app/wiring.h"

namespace orvane {

void wire_warnings(DryerApp& /*app*/) {}

}  // namespace orvane
