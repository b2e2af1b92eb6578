/*
 * Connects the warning features to the shell. The constructor builds them from the shared model,
 * link and task state; attach() then hooks the view into the warning window and puts both dialog
 * handlers in the screens' table. If there is no warning window, only the drawing and the button
 * are skipped. A press of the button reads the active warning at that moment.
 */
#include "dryer/warnings/warning_screens.h"

#include "dryer/model/frame_layout.h"
#include "platform/ui/controls.h"

namespace orvane {

WarningScreens::WarningScreens(const DryerModel& model, LinkState& link, PeriodicTasks& tasks,
                               DryerScreens& screens, const Disk& disk, const Clock& clock,
                               ui::Prompter& prompter)
    : history(disk, clock),
      view(model, link, tasks.state()),
      help(model, tasks.state(), disk, prompter),
      history_dialog(history, help, tasks, screens, disk, prompter),
      model_(model),
      screens_(screens) {}

void WarningScreens::attach() {
    ui::ScreenWindow* window = screens_.window(ScreenId::warning);
    if (window != nullptr) {
        // Repaints pass the same title again and again; the window is touched only when it
        // differs.
        view.set_title = [window](const std::string& title) {
            if (window->title() != title) window->set_title(title);
        };
        window->on_paint = [this](ui::Canvas& canvas) { view.paint(canvas); };
        ui::ControlTemplate t;
        t.type = ui::ControlType::bitmap_button;
        t.id = kWarningHelpButton;
        t.text = "WARNING_HELP";
        t.rect = {110, 125, 200, 50};
        t.bitmap_normal = 205;
        t.bitmap_pressed = 204;
        ui::create_control(window->client(), t)->show();
    }
    screens_.dialog_handlers[dlg::shutdown_help] = [this] { return help.handler(); };
    screens_.dialog_handlers[dlg::shutdown_history] = [this] { return history_dialog.handler(); };
}

void WarningScreens::help_button() {
    const ByteArea& s = model_.dryer_status;
    // The node id is the byte after the warning id.
    help.open(screens_, s.get(frame::active_warning.offset + 1),
              s.get(frame::active_warning.offset));
}

}  // namespace orvane
