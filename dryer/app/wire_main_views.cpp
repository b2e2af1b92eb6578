#include "dryer/app/dryer_app.h"
#include "dryer/app/wiring.h"
#include "dryer/views/batch_timers.h"
#include "dryer/views/meter_roll_dialog.h"
#include "dryer/views/plenum_panels.h"
#include "dryer/views/state_bar.h"

namespace orvane {

void wire_main_views(DryerApp& app) {
    DryerScreens& screens = app.screens();
    const DryerModel& model = app.model();

    // Both are asked to repaint whole several times a second for a value or a blink.
    ui::paint_changes_only(*screens.window(ScreenId::custom_view),
                           [&model](ui::Canvas& c) { PlenumPanels(model).paint(c); });
    const std::uint8_t& blink_flags = app.tasks().state().blink_flags;
    ui::paint_changes_only(*screens.window(ScreenId::right_status_bar),
                           [&model, &blink_flags](ui::Canvas& c) {
                               StateBar(model, blink_flags).paint(c);
                           });
    Shell& shell = app.shell();
    screens.window(ScreenId::batch_drying)->on_paint = [&model, &shell](ui::Canvas& c) {
        BatchTimers(model, [&shell] { shell.batch_button_arrangement(); }).paint(c);
    };

    screens.dialog_handlers[dlg::meter_roll_speed] = [&app] {
        return MeterRollDialog::handler(app.model(), app.prompter());
    };
    // The timer buttons open the timer editor, which comes with the setup screens.
}

}  // namespace orvane
