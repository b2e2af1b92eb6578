#pragma once

#include <optional>

#include "dryer/shell/screens.h"
#include "platform/ui/geometry.h"

namespace orvane {

// What the shell and the periodic tasks ask of the screen: the Qt screen set implements it,
// so the logic above it stays free of the toolkit. A window or control that does not exist
// makes a call a no-op.
class ShellHost {
public:
    virtual ~ShellHost() = default;

    virtual bool exists(ScreenId id) const = 0;
    virtual void show(ScreenId id, bool shown) = 0;
    virtual bool visible(ScreenId id) const = 0;
    virtual void repaint(ScreenId id, std::optional<ui::Rect> area = std::nullopt) = 0;

    // The five main buttons, TIMERS to M/C.
    virtual void show_main_buttons(bool shown) = 0;
    virtual void repaint_main_button(int id) = 0;

    virtual bool control_pushed(ScreenId id, int control) const = 0;
    virtual void show_control(ScreenId id, int control, bool shown) = 0;
    virtual void enable_control(ScreenId id, int control, bool enabled) = 0;

    // A modal dialog by resource number; false when there is no such dialog.
    virtual bool run_dialog(int resource, ScreenId owner) = 0;
    virtual bool dialog_open(int resource) const = 0;
    virtual void repaint_dialog(int resource, std::optional<ui::Rect> area = std::nullopt) = 0;
    virtual bool dialog_control_pushed(int resource, int control) const = 0;
    virtual void dialog_command(int resource, int control) = 0;
    // Sends a command to a screen window as its button would.
    virtual void screen_command(ScreenId id, int control) = 0;
};

}  // namespace orvane
