#include <memory>

#include "dryer/app/dryer_app.h"
#include "dryer/app/wiring.h"
#include "dryer/service/service_dialogs.h"

namespace orvane {

void wire_service(DryerApp& app) {
    // Lives as long as the hooks that hold it, which the program keeps for the run.
    auto service = std::make_shared<service::ServiceDialogs>(app.model(), app.screens(),
                                                             app.clock(), app.prompter());
    service->attach();
    app.window_repaints[Window::mc_setpoint_dialog] = [service] {
        service->repaint(Window::mc_setpoint_dialog);
    };
}

}  // namespace orvane
