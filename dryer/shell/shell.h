#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "dryer/model/dryer_model.h"
#include "dryer/shell/settings.h"
#include "dryer/shell/shell_host.h"
#include "platform/core/processes.h"
#include "platform/core/registry.h"
#include "platform/ui/prompter.h"

namespace orvane {

// A setpoint to edit with the setpoint editor: where the value lives and how it is requested.
struct SetpointEdit {
    std::uint16_t address;
    Flag PendingFlags::*flag;
    int upper = 160;  // whole degrees F
    int lower = 50;
    int default_value = 105;
};

// The application shell's logic: the main window's commands, leaving and returning to the main
// screen, the view arrangement, the view selection and the message loop's request checks.
class Shell {
public:
    Shell(DryerModel& model, ShellHost& host, ui::Prompter& prompter, Registry& registry,
          Processes& processes, DisplayPreferences& preferences);

    // Shows the right-hand view that suits the drying mode and the confirmed view choice.
    void view_arrangement();
    // Shows the batch timer buttons that suit the drying mode.
    void batch_button_arrangement();

    void main_command(int id);
    void view_selection_command(int id);
    // A selection screen's own buttons (their returns and page changes).
    void selection_command(ScreenId screen, int id);
    // After each message: turns the decoder's requests into main window commands.
    void after_message();

    bool main_screen_active() const { return main_screen_active_.load(std::memory_order_relaxed); }
    bool graph_view_chosen() const { return graph_view_chosen_; }

    // Opens the setpoint editor; set by the setpoint editing screens once they exist.
    std::function<bool(const SetpointEdit&)> open_setpoint_editor;

private:
    void leave_main_screen(ScreenId selection);
    void return_to_main_screen(ScreenId from);
    void moisture_control_button();
    void meter_roll_speed_request();
    bool learning_period_accepted();
    void edit_setpoint(std::uint16_t address, Flag PendingFlags::*flag);
    void choose_view(bool graph);

    DryerModel& model_;
    ShellHost& host_;
    ui::Prompter& prompter_;
    Registry& registry_;
    Processes& processes_;
    DisplayPreferences& preferences_;
    std::atomic<bool> main_screen_active_{true};  // read by the link thread's decoding
    bool graph_view_chosen_ = false;
};

}  // namespace orvane
