#include <memory>

#include "dryer/app/dryer_app.h"
#include "dryer/app/wiring.h"
#include "dryer/service/diagnostics_screens.h"

namespace orvane {

void wire_diagnostics(DryerApp& app) {
    // Lives as long as the hooks that hold it, which the program keeps for the run.
    auto diagnostics =
        std::make_shared<service::DiagnosticsScreens>(app.model(), app.screens(), app.prompter());
    diagnostics->attach();
    // A frame's repaint of one of these dialogs reaches it while it is open.
    for (Window w : service::DiagnosticsScreens::kWindows)
        app.window_repaints[w] = [diagnostics, w] { diagnostics->repaint(w); };
}

}  // namespace orvane
