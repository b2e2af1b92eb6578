#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <map>

#include "dryer/model/dryer_model.h"
#include "dryer/shell/screens.h"
#include "dryer/shell/shell_host.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/screen_window.h"

namespace orvane {

// The operator's screen on the root surface: every screen window of the table, created once in
// table order and afterwards only shown and hidden, with the five main buttons, the view
// selection buttons, the batch timer buttons and the selection screens' page buttons.
class DryerScreens : public ShellHost {
public:
    DryerScreens(ui::RootSurface& root, const DryerModel& model);

    ui::RootSurface& root() { return root_; }
    ui::ScreenWindow* window(ScreenId id) const;
    ui::BitmapButton* main_button(int id) const;

    // Clicks of a window's buttons; the main buttons are those of the button bar.
    std::function<void(ScreenId screen, int id)> on_screen_command;
    // What each dialog does, by resource number; a dialog without one shows its controls only.
    std::map<int, std::function<ui::DialogHandler()>> dialog_handlers;
    // Read by the link thread's decoding: a knob turn then raises no second request.
    std::atomic<bool> meter_roll_dialog_open{false};

    bool exists(ScreenId id) const override;
    void show(ScreenId id, bool shown) override;
    bool visible(ScreenId id) const override;
    void repaint(ScreenId id, std::optional<ui::Rect> area) override;
    void show_main_buttons(bool shown) override;
    void repaint_main_button(int id) override;
    bool control_pushed(ScreenId id, int control) const override;
    void show_control(ScreenId id, int control, bool shown) override;
    void enable_control(ScreenId id, int control, bool enabled) override;
    bool run_dialog(int resource, ScreenId owner) override;
    bool dialog_open(int resource) const override;
    void repaint_dialog(int resource, std::optional<ui::Rect> area) override;
    bool dialog_control_pushed(int resource, int control) const override;
    void dialog_command(int resource, int control) override;
    void screen_command(ScreenId id, int control) override;

private:
    void create_draw_graph();
    void create_main_buttons();
    void create_screen_buttons();

    ui::RootSurface& root_;
    const DryerModel& model_;
    std::array<ui::ScreenWindow*, static_cast<std::size_t>(ScreenId::count)> windows_{};
    std::array<ui::BitmapButton*, 5> main_buttons_{};
};

// Main button ids in their order along the button bar.
inline constexpr std::array<int, 5> kMainButtons{cmd::timers, cmd::temps, cmd::setup, cmd::view,
                                                cmd::misc};

}  // namespace orvane
