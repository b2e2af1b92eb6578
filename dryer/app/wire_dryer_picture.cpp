#include "dryer/app/dryer_app.h"
#include "dryer/app/wiring.h"

namespace orvane {

void wire_dryer_picture(DryerApp& /*app*/) {}

}  // namespace orvane
