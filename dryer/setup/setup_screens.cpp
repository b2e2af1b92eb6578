/*
 * Owns the setup pages, editors, dialogs and wizard and connects them to the shell. attach() fills
 * the page windows and registers one handler factory per dialog number; after that command()
 * routes button presses and repaint() routes redraw requests to the member concerned. The members
 * work on one shared model, and the two keypad editors are shared between the pages and the
 * dialogs that use them.
 */
#include "dryer/setup/setup_screens.h"

#include "platform/ui/controls.h"

namespace orvane {

// Members are built in the order the class declares them, whatever the order here. The editors
// must therefore stay declared before the pages and dialogs that receive them, and drying_mode
// before continuous_flow and staged_batch. The repaint callback holds a reference to tasks, which
// has to outlive this object.
SetupScreens::SetupScreens(DryerModel& model, DryerScreens& screens, TaskState& tasks,
                           ui::Prompter& prompter)
    : timer_editor(model, prompter),
      setpoint_editor(model, prompter),
      timer_page(model, timer_editor, screens),
      temp_page(model, setpoint_editor, screens),
      hardware_setup(model, [&tasks] { tasks.delayed_repaint_request = true; }),
      setup_pages(model, screens, prompter),
      drying_mode(model, screens, prompter),
      continuous_flow(model, screens, prompter, setpoint_editor, drying_mode),
      bracketed_setup(model),
      staged_batch(model, screens, prompter, timer_editor, setpoint_editor, drying_mode),
      unload_parameters(model, prompter),
      plenum_manager(model, prompter),
      burner_differential(model, prompter),
      burner_mode(model),
      auto_start_wizard(model, screens),
      screens_(screens) {}

void SetupScreens::attach() {
    // A page without a window is skipped, and the rest is still set up.
    if (ui::ScreenWindow* w = screens_.window(ScreenId::timer_select)) timer_page.attach(*w);
    if (ui::ScreenWindow* w = screens_.window(ScreenId::temp_select)) temp_page.attach(*w);
    ui::ScreenWindow* first = screens_.window(ScreenId::setup_selection);
    ui::ScreenWindow* extended = screens_.window(ScreenId::extended_setup_selection);
    // SetupPages::attach() fills both pages in one loop, so if either window is absent neither
    // gets its buttons.
    if (first != nullptr && extended != nullptr) setup_pages.attach(*first, *extended);

    // Each entry builds its handler when it is called. The lambdas keep this, so the object must
    // stay at its address while they are registered.
    screens_.dialog_handlers[timer_editor::kDialog] = [this] { return timer_editor.handler(); };
    screens_.dialog_handlers[setpoint_editor::kDialog] = [this] {
        return setpoint_editor.handler();
    };
    screens_.dialog_handlers[hardware::kDialog] = [this] { return hardware_setup.handler(); };
    screens_.dialog_handlers[drying_mode::kDialog] = [this] { return drying_mode.handler(); };
    screens_.dialog_handlers[continuous_flow::kDialog] = [this] {
        return continuous_flow.handler();
    };
    screens_.dialog_handlers[bracketed::kDialog] = [this] { return bracketed_setup.handler(); };
    screens_.dialog_handlers[staged_batch::kDialog] = [this] { return staged_batch.handler(); };
    screens_.dialog_handlers[unload::kDialog] = [this] { return unload_parameters.handler(); };
    screens_.dialog_handlers[plenum_manager::kDialog] = [this] { return plenum_manager.handler(); };
    screens_.dialog_handlers[burner_differential::kDialog] = [this] {
        return burner_differential.handler();
    };
    screens_.dialog_handlers[burner_mode::kDialog] = [this] { return burner_mode.handler(); };
    if (ui::ScreenWindow* w = screens_.window(ScreenId::auto_start)) auto_start_wizard.attach(*w);
}

// Ids from other pages are dropped here.
void SetupScreens::command(ScreenId page, int id) {
    if (page == ScreenId::setup_selection || page == ScreenId::extended_setup_selection)
        setup_pages.press(id);
    else if (page == ScreenId::auto_start)
        auto_start_wizard.command(id);
}

// The first match ends the function. A window that matches nothing is ignored.
void SetupScreens::repaint(Window window) {
    if (const auto c = timer_child_of(window)) return timer_page.repaint(*c);
    if (const auto c = temp_child_of(window)) return temp_page.repaint(*c);
    if (window == Window::continuous_flow_setup_dialog) return continuous_flow.refresh();
    if (window == Window::staged_batch_setup_dialog) return staged_batch.refresh();
    if (window == Window::bracketed_5_speed_dialog) return bracketed_setup.refresh();
    // The button is looked up on each call, and nothing happens if the page or button is absent.
    // update() only schedules the redraw, which Qt does later from its event loop.
    if (window == Window::modem_setup_button)
        if (ui::ScreenWindow* w = screens_.window(ScreenId::setup_selection))
            if (QWidget* b = ui::find_control(w->client(), setup_page::kWatchdog)) b->update();
}

}  // namespace orvane
