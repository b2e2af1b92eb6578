#include "dryer/setup/setup_screens.h"

#include "platform/ui/controls.h"

namespace orvane {

SetupScreens::SetupScreens(DryerModel& model, DryerScreens& screens, TaskState& tasks,
                           ui::Prompter& prompter)
    : timer_editor(model, prompter),
      setpoint_editor(model, prompter),
      timer_page(model, timer_editor, screens),
      temp_page(model, setpoint_editor, screens),
      hardware_setup(model, [&tasks] { tasks.delayed_repaint_request = true; }),
      setup_pages(model, screens, prompter),
      screens_(screens) {}

void SetupScreens::attach() {
    if (ui::ScreenWindow* w = screens_.window(ScreenId::timer_select)) timer_page.attach(*w);
    if (ui::ScreenWindow* w = screens_.window(ScreenId::temp_select)) temp_page.attach(*w);
    ui::ScreenWindow* first = screens_.window(ScreenId::setup_selection);
    ui::ScreenWindow* extended = screens_.window(ScreenId::extended_setup_selection);
    if (first != nullptr && extended != nullptr) setup_pages.attach(*first, *extended);

    screens_.dialog_handlers[timer_editor::kDialog] = [this] { return timer_editor.handler(); };
    screens_.dialog_handlers[setpoint_editor::kDialog] = [this] {
        return setpoint_editor.handler();
    };
    screens_.dialog_handlers[hardware::kDialog] = [this] { return hardware_setup.handler(); };
}

void SetupScreens::command(ScreenId page, int id) {
    if (page == ScreenId::setup_selection || page == ScreenId::extended_setup_selection)
        setup_pages.press(id);
}

void SetupScreens::repaint(Window window) {
    if (const auto c = timer_child_of(window)) return timer_page.repaint(*c);
    if (const auto c = temp_child_of(window)) return temp_page.repaint(*c);
    if (window == Window::modem_setup_button)
        if (ui::ScreenWindow* w = screens_.window(ScreenId::setup_selection))
            if (QWidget* b = ui::find_control(w->client(), setup_page::kWatchdog)) b->update();
}

}  // namespace orvane
