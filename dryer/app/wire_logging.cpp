#include <memory>

#include "dryer/app/dryer_app.h"
#include "dryer/app/wiring.h"
#include "dryer/logging/logging_screens.h"

namespace orvane {

void wire_logging(DryerApp& app) {
    // Lives as long as the hooks that hold it, which the program keeps for the run.
    auto logging = std::make_shared<logging::LoggingScreens>(
        app.model(), app.tasks(), app.screens(), app.disk(), app.clock(), app.registry(),
        app.preferences(), app.prompter());
    logging->attach();
    app.screen_commands[ScreenId::graph] = [logging](int id) { logging->graph.command(id); };
}

}  // namespace orvane
