/*
 * Decides what the operator's buttons do: which windows are shown, which dialog opens and what is
 * requested from the board. Commands arrive by id from the main bar, the selection screens and the
 * view window, and the answer depends on the drying mode and moisture control type in the board's
 * last status. All windows are reached through the host. A change for the board is written to the
 * requested parameters and then marked pending, while the status itself is only read here.
 */
#include "dryer/shell/shell.h"

#include <cstdio>
#include <string>

#include "dryer/model/frame_layout.h"

namespace orvane {
namespace {

// Bit 6 of the display settings, the same bit that view_arrangement reads back from the status.
constexpr std::uint8_t kGraphViewBit = 0x40;
constexpr std::uint8_t kUserSettingsRequests = 0x03;  // restore, save

// Batch criteria and options of byte 257.
constexpr std::uint8_t kDualPlenum = 0x02;
constexpr std::uint8_t kCriterionTime = 0x10;
constexpr std::uint8_t kCriterionTemperature = 0x20;
constexpr std::uint8_t kCriterionMoisture = 0x40;

constexpr const char* kLearningQuestion =
    "The Moisture Control learning period has not expired.  Modifying the MC Setpoint is not "
    "recommended until the learning period is complete.  Do wish to modify the moisture control "
    "setpoint?";
constexpr const char* kLearningCaption = "MOISTURE CONTROL LEARNING PERIOD STILL ACTIVE";
constexpr const char* kNotPermitted = " REQUESTED FUNCTION NOT PERMITTED";

}  // namespace

// The stored preference supplies the view choice until view_arrangement first takes it from the
// board's status.
Shell::Shell(DryerModel& model, ShellHost& host, ui::Prompter& prompter, Registry& registry,
             Processes& processes, DisplayPreferences& preferences)
    : model_(model), host_(host), prompter_(prompter), registry_(registry),
      processes_(processes), preferences_(preferences),
      graph_view_chosen_(preferences.screen_view_selection == 1) {}

// Picks the windows of the right-hand area. Continuous drying, mode 0, shows either the graph or
// the chart with the plenum view; any batch mode shows the batch timers with the plenum view, even
// if the graph is chosen.
void Shell::view_arrangement() {
    graph_view_chosen_ = model_.dryer_status.bit(frame::display_settings.offset, 6);
    batch_button_arrangement();
    const bool continuous = model_.dryer_status.get(frame::drying_mode.offset) == 0;
    const bool graph = continuous && graph_view_chosen_;
    host_.show(ScreenId::draw_graph, graph);
    host_.show(ScreenId::graph, graph);
    host_.show(ScreenId::average_values, continuous && !graph_view_chosen_);
    host_.show(ScreenId::custom_view, !graph);
    host_.show(ScreenId::batch_drying, !continuous);
}

// Mode 3 always has separate heat stages and mode 0 never has; the other modes follow the dual
// plenum bit. Options 0x42 in mode 1 therefore show HI-HEAT and LO-HEAT, while 0x40 shows the
// single DRY button.
void Shell::batch_button_arrangement() {
    const std::uint8_t mode = model_.dryer_status.get(frame::drying_mode.offset);
    bool heat_stages;
    if (mode == 0)
        heat_stages = false;
    else if (mode == 3)
        heat_stages = true;
    else
        heat_stages = model_.dryer_status.get(frame::batch_options.offset) & kDualPlenum;
    host_.show_control(ScreenId::batch_drying, cmd::batch_hi_heat, heat_stages);
    host_.show_control(ScreenId::batch_drying, cmd::batch_lo_heat, heat_stages);
    host_.show_control(ScreenId::batch_drying, cmd::batch_dry, !heat_stages);
    host_.enable_control(ScreenId::batch_drying, cmd::batch_dry, true);
}

void Shell::main_command(int id) {
    switch (id) {
        case cmd::timers: return leave_main_screen(ScreenId::timer_select);
        case cmd::temps: return leave_main_screen(ScreenId::temp_select);
        case cmd::setup: return leave_main_screen(ScreenId::setup_selection);
        // Opens over the main screen, which stays as it is; the three cases above replace the main
        // screen.
        case cmd::view: return host_.show(ScreenId::view_selection, true);
        case cmd::misc: return moisture_control_button();
        case cmd::meter_roll_request: return meter_roll_speed_request();
        case cmd::defaults_switch: host_.run_dialog(dlg::defaults_switch, ScreenId::line_graph); return;
        default: return;
    }
}

// Clears the main windows away and brings up a selection screen. Only the setup page also takes
// down the warning and marks the main screen inactive; timers and temperatures leave that mark
// alone.
void Shell::leave_main_screen(ScreenId selection) {
    const bool setup = selection == ScreenId::setup_selection;
    host_.show(ScreenId::right_status_bar, false);
    host_.show(ScreenId::custom_view, false);
    host_.show(ScreenId::average_values, false);
    host_.show(ScreenId::button_bar, false);
    host_.show_main_buttons(false);
    if (setup) host_.show(ScreenId::warning, false);
    host_.show(ScreenId::draw_graph, false);
    host_.show(ScreenId::dryer_pic, false);
    host_.show(selection, true);
    // Relaxed order keeps the flag itself atomic but orders no other data with it, so a thread
    // that reads it must not conclude anything about other memory.
    if (setup) main_screen_active_.store(false, std::memory_order_relaxed);
    host_.show(ScreenId::batch_drying, false);
}

// Undoes leave_main_screen. The windows common to all views are shown here, and the rest is left
// to view_arrangement, which reads the status again and so picks up a drying mode changed in the
// meantime.
void Shell::return_to_main_screen(ScreenId from) {
    host_.show(from, false);
    host_.show(ScreenId::dryer_pic, true);
    host_.show(ScreenId::right_status_bar, true);
    if (from == ScreenId::setup_selection) {
        main_screen_active_.store(true, std::memory_order_relaxed);
        // The setup pages may have edited the control flags without sending them.
        const std::size_t k = frame::control_flags.offset;
        model_.requested_params.set(k, model_.dryer_status.get(k));
    }
    view_arrangement();
    host_.show(ScreenId::button_bar, true);
    host_.show_main_buttons(true);
}

// Acts only on a known pair of screen and id; anything else is ignored. From the extended setup
// page the way back leads through the hardware setup page, so the main screen stays marked
// inactive until that one is left.
void Shell::selection_command(ScreenId screen, int id) {
    if (screen == ScreenId::timer_select && id == cmd::timer_select_return)
        return_to_main_screen(screen);
    else if (screen == ScreenId::temp_select && id == cmd::temp_select_return)
        return_to_main_screen(screen);
    else if (screen == ScreenId::setup_selection && id == cmd::setup_select_return)
        return_to_main_screen(screen);
    else if (screen == ScreenId::setup_selection && id == cmd::to_extended_setup) {
        // The new page is shown before the old one is hidden, so the windows beneath are not
        // uncovered in between.
        host_.show(ScreenId::extended_setup_selection, true);
        host_.show(ScreenId::setup_selection, false);
    } else if (screen == ScreenId::extended_setup_selection && id == cmd::to_hardware_setup) {
        host_.show(ScreenId::setup_selection, true);
        host_.show(ScreenId::extended_setup_selection, false);
    }
}

// Turns requests left in the model into the same commands a button would send.
void Shell::after_message() {
    if (model_.meter_roll_dialog_request.take()) main_command(cmd::meter_roll_request);
    if (model_.defaults_switch_request.is_set() && !model_.defaults_switch_acknowledged.is_set()) {
        // Cleared before the dialog runs, so this request cannot open it a second time.
        model_.defaults_switch_request.clear();
        main_command(cmd::defaults_switch);
    }
}

// True at once when no learning minutes remain. Otherwise the operator has to answer Yes; No and
// Cancel both refuse.
bool Shell::learning_period_accepted() {
    if (model_.dryer_status.get(frame::mc_learning_minutes.offset) == 0) return true;
    return prompter_.ask(kLearningQuestion, kLearningCaption, ui::Buttons::yes_no_cancel,
                         ui::Icon::exclamation) == ui::Answer::yes;
}

// The address and the flag to raise travel together to the attached editor. Without one, the plain
// dialog opens and receives neither.
void Shell::edit_setpoint(std::uint16_t address, Flag PendingFlags::*flag) {
    if (open_setpoint_editor) open_setpoint_editor(SetpointEdit{address, flag});
    else host_.run_dialog(dlg::setpoint_editor, ScreenId::temp_select);
}

// Finds the setpoint that fits the present way of drying. It may first offer the metering speed
// dialog, then handles batch mode 1 with a time or temperature criterion or with type 6 or 7, and
// finally goes by control type alone.
void Shell::moisture_control_button() {
    const ByteArea& s = model_.dryer_status;
    if (model_.touch_screen_metering_speed.is_set() &&
        prompter_.ask("Do you wish to set the metering rolls speed?",
                      " SET METERING SPEED VIA DISPLAY?", ui::Buttons::yes_no_cancel,
                      ui::Icon::question) == ui::Answer::yes) {
        // No return follows: after the speed dialog, or after a No, the search for a setpoint goes
        // on.
        host_.run_dialog(dlg::meter_roll_speed, ScreenId::count);
    }
    if (model_.moisture_control_unavailable.is_set()) return;

    const std::uint8_t mode = s.get(frame::drying_mode.offset);
    const std::uint8_t type_byte = s.get(frame::moisture_control_type.offset);
    // The low three bits hold the type and bit 7 is a separate flag, so 0x84 is type 4 with the
    // flag set.
    const unsigned type = type_byte & 0x07;
    const std::uint8_t criteria = s.get(frame::batch_options.offset);
    // With type byte 0x84, criteria 0x50 (time and moisture) open the moisture setpoint, 0x22
    // (temperature, dual plenum) the temperature page, and 0x20 the grain temperature editor.
    if (mode == 1 &&
        (type == 6 || type == 7 || (criteria & (kCriterionTime | kCriterionTemperature)))) {
        if ((criteria & kCriterionMoisture) && (type_byte & 0x80))
            host_.run_dialog(dlg::moisture_setpoint, ScreenId::line_graph);
        else if (criteria & kDualPlenum)
            leave_main_screen(ScreenId::temp_select);
        else
            edit_setpoint(frame::grain_temp_setpoint.offset,
                          &PendingFlags::pending_grain_temp_setpoint);
        return;
    }
    switch (type) {
        case 1:
            if (mode == 3) {
                // Two setpoints apply in this mode, so the lower and then the upper one are handed
                // to the editor.
                edit_setpoint(frame::grain_temp_lower_setpoint.offset,
                              &PendingFlags::pending_grain_temp_lower_setpoint);
                edit_setpoint(frame::grain_temp_upper_setpoint.offset,
                              &PendingFlags::pending_grain_temp_upper_setpoint);
            } else {
                edit_setpoint(frame::grain_temp_setpoint.offset,
                              &PendingFlags::pending_grain_temp_setpoint);
            }
            break;
        case 3:
            // Type 3 asks for confirmation while learning is still running; type 4 opens the same
            // dialog directly.
            if (learning_period_accepted())
                host_.run_dialog(dlg::moisture_setpoint, ScreenId::line_graph);
            break;
        case 4: host_.run_dialog(dlg::moisture_setpoint, ScreenId::line_graph); break;
        case 5:
            edit_setpoint(frame::grain_temp_setpoint.offset,
                          &PendingFlags::pending_grain_temp_setpoint);
            break;
        // Types 0, 2, 6 and 7 have no setpoint to edit at this point, so the button does nothing.
        default: break;
    }
}

// For type 3 the dialog opens only while learning minutes remain and the operator says Yes; with
// none left it returns silently. The other types open it without a question.
void Shell::meter_roll_speed_request() {
    const unsigned type = model_.dryer_status.get(frame::moisture_control_type.offset) & 0x07;
    if (type == 3) {
        if (model_.dryer_status.get(frame::mc_learning_minutes.offset) == 0) return;
        if (!learning_period_accepted()) return;
    }
    host_.run_dialog(dlg::meter_roll_speed, ScreenId::count);
}

void Shell::choose_view(bool graph) {
    const std::size_t k = frame::display_settings.offset;
    // An earlier save or restore of the user settings is not asked for again.
    const auto requested =
        static_cast<std::uint8_t>(model_.requested_params.get(k) & ~kUserSettingsRequests);
    // Only the view bit is changed besides the two cleared ones: from 0x43 the graph gives 0x40
    // and the chart 0x00. The other settings in the byte are sent back as they were.
    model_.requested_params.set(
        k, static_cast<std::uint8_t>(graph ? requested | kGraphViewBit : requested & ~kGraphViewBit));
    model_.pending.display_settings_request.set();
    // The request above stands in batch drying too. Only the windows stay as they are, and the
    // view selection remains open behind the message.
    if (model_.dryer_status.get(frame::drying_mode.offset) != 0) {
        prompter_.ask(graph ? "Graph is not available in Batch Drying."
                            : "Status Chart is not available in Batch Drying.",
                      kNotPermitted, ui::Buttons::ok, ui::Icon::none);
        return;
    }
    // The same choice as in view_arrangement for continuous drying, made at once without waiting
    // for the status to change.
    host_.show(ScreenId::custom_view, !graph);
    host_.show(ScreenId::average_values, !graph);
    host_.show(ScreenId::draw_graph, graph);
    host_.show(ScreenId::graph, graph);
    host_.show(ScreenId::view_selection, false);
    // Without a stored copy the choice waits for the board's echo, as after a restart.
    if (!store_setting(registry_, kScreenViewSelection, graph ? 1 : 0)) return;
    graph_view_chosen_ = graph;
    preferences_.screen_view_selection = graph ? 1 : 0;
}

// Except for the two view choices, each known command hides the selection window first, so it does
// not stay up behind what opens next. Unknown ids do nothing.
void Shell::view_selection_command(int id) {
    switch (id) {
        case cmd::graph_view: return choose_view(true);
        case cmd::chart_view: return choose_view(false);
        case cmd::manuals:
            host_.show(ScreenId::view_selection, false);
            if (std::string why;
                !processes_.start("\\windows\\explorer.exe", "\\hard disk\\manuals", &why)) {
                // The reason goes to stderr for the maintainer, while the operator gets only a
                // short message.
                std::fprintf(stderr, "OrvaneDryer: cannot open the manuals: %s\n", why.c_str());
                prompter_.ask(" Trying to Open Manuals", " Could not execute Explorer Program!",
                              ui::Buttons::ok, ui::Icon::none);
            }
            return;
        case cmd::history:
            host_.show(ScreenId::view_selection, false);
            host_.run_dialog(dlg::shutdown_history, ScreenId::view_selection);
            return;
        case cmd::system_info:
            host_.show(ScreenId::view_selection, false);
            host_.run_dialog(dlg::system_information, ScreenId::view_selection);
            return;
        case cmd::software_info:
            host_.show(ScreenId::view_selection, false);
            host_.run_dialog(dlg::software_release, ScreenId::view_selection);
            return;
        case cmd::exit_view: host_.show(ScreenId::view_selection, false); return;
        default: return;
    }
}

}  // namespace orvane
