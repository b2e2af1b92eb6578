#include <memory>

#include "dryer/app/dryer_app.h"
#include "dryer/app/wiring.h"
#include "dryer/setup/setup_screens.h"
#include "dryer/views/batch_timers.h"

namespace orvane {

void wire_setup(DryerApp& app) {
    // Lives as long as the hooks that hold it, which the program keeps for the run.
    auto setup = std::make_shared<SetupScreens>(app.model(), app.screens(), app.tasks().state(),
                                                app.prompter());
    setup->attach();

    for (ScreenId page :
         {ScreenId::setup_selection, ScreenId::extended_setup_selection, ScreenId::auto_start})
        app.screen_commands[page] = [setup, page](int id) { setup->command(page, id); };
    for (Window w : {Window::load_delay_child, Window::out_of_grain_child, Window::fan_delay_child,
                     Window::unload_delay_child, Window::plenum_setpoint_child,
                     Window::grain_temp_setpoint_child, Window::modem_setup_button,
                     Window::continuous_flow_setup_dialog, Window::staged_batch_setup_dialog,
                     Window::bracketed_5_speed_dialog})
        app.window_repaints[w] = [setup, w] { setup->repaint(w); };

    // The main screen's M/C button edits the grain setpoints with the same editor.
    DryerScreens& screens = app.screens();
    app.shell().open_setpoint_editor = [setup, &screens](const SetpointEdit& e) {
        return setup->setpoint_editor.open(
            screens, ScreenId::temp_select,
            SetpointTarget{e.address, e.flag, e.upper, e.lower, e.default_value});
    };
    // So do the batch drying timers with the timer editor.
    app.screen_commands[ScreenId::batch_drying] = [setup, &screens](int id) {
        const std::optional<BatchTimerEdit> b = batch_timer_edit(id);
        if (!b) return;
        setup->timer_editor.open(screens, ScreenId::batch_drying,
                                 TimerEdit{b->address, b->maximum, b->default_value, b->minimum,
                                           b->flag});
    };
}

}  // namespace orvane
