#include <QTimer>
#include <chrono>
#include <memory>

#include "dryer/app/dryer_app.h"
#include "dryer/app/wiring.h"
#include "dryer/warnings/warning_screens.h"

namespace orvane {

void wire_warnings(DryerApp& app) {
    // Lives as long as the hooks that hold it, which the program keeps for the run.
    auto warnings =
        std::make_shared<WarningScreens>(app.model(), app.link().state(), app.tasks(),
                                         app.screens(), app.disk(), app.clock(), app.prompter());
    warnings->attach();
    warnings->history.create_if_missing();
    app.on_shutdown = [warnings](std::uint8_t node_id, std::uint8_t warning_id) {
        warnings->history.record(node_id, warning_id);
    };
    // Shutdowns the disk did not take wait in memory; they go in once it takes them again.
    auto* retry = new QTimer(&app.root());
    QObject::connect(retry, &QTimer::timeout, [warnings] { warnings->history.retry_waiting(); });
    retry->start(std::chrono::seconds(10));
    app.screen_commands[ScreenId::warning] = [warnings](int id) {
        if (id == kWarningHelpButton) warnings->help_button();
    };
}

}  // namespace orvane
