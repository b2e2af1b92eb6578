/*
 * Defines the fixed layout of the operator's display and the numbers by which its parts are
 * addressed. ScreenId names each window and serves as an array index, kScreens describes the
 * windows in that same order, and the ids in cmd and dlg are what button clicks and dialog calls
 * carry. The shell and the timed tasks use these numbers to drive windows through the host, so an
 * id changed here has to match the controls that send it.
 */
#pragma once

#include <array>
#include <cstdint>

#include "platform/ui/geometry.h"

namespace orvane {

// The screen windows of the operator's display, in the order they are created.
enum class ScreenId : std::uint8_t {
    // The values count up from zero without gaps, since they index the window array. A new screen
    // goes before count and, in the same position, into kScreens.
    auto_start,
    view_selection,
    warning,
    line_graph,
    average_values,
    custom_view,
    right_status_bar,
    button_bar,
    timer_select,
    temp_select,
    setup_selection,
    extended_setup_selection,
    graph,
    dryer_pic,
    batch_drying,
    draw_graph,  // the graph's drawing area; comes with the graph
    // Gives the window array its size. It also fills a ScreenId slot where no screen applies, as
    // for the meter roll dialog's owner and for dialog rows in the repeat table.
    count,
};

// One row of the window table, read once when the windows are created.
struct ScreenEntry {
    ScreenId id;
    const char* class_name;
    const char* title;
    bool caption;
    // Left, top, width, height. The chart at {240, 40, 400, 205} and the plenum view at {240, 245,
    // 400, 175} together fill the graph's {240, 40, 400, 380}, so either the pair or the graph can
    // take that area; the batch timers share the chart's place.
    ui::Rect rect;
    ui::Color background;
    // Set for the status bar, the button bar and the dryer picture; the right-hand views wait
    // until the shell has read drying mode and view choice.
    bool shown_at_start;
    bool topmost;  // the selection screens
};

inline constexpr ui::Color kLightGrey{0xC0, 0xC0, 0xC0};

// clang-format off
inline constexpr std::array<ScreenEntry, 15> kScreens{{
    {ScreenId::auto_start, "AUTO_START_WINDOW", " AUTO-START UP WIZARD - 36", true, {20, 20, 600, 430}, ui::colors::white, false, false},
    {ScreenId::view_selection, "VIEW_SELECTION_WINDOW", "  VIEW SELECTION WINDOW - 04", true, {100, 50, 450, 275}, ui::colors::white, false, false},
    {ScreenId::warning, "WARNING_WINDOW", " WARNING - DRYER SHUTTING DOWN! - 05", true, {10, 20, 430, 325}, ui::colors::white, false, false},
    {ScreenId::line_graph, "LINE_GRAPH_WINDOW", " GRAIN TEMPERATURE / MOISTURE", true, {0, 40, 240, 205}, ui::colors::black, false, false},
    {ScreenId::average_values, "AVERAGE_VALUES_WINDOW", " DRYER STATUS CHART", true, {240, 40, 400, 205}, ui::colors::black, false, false},
    {ScreenId::custom_view, "CUSTOM_VIEW_WINDOW", " PLENUM(S)", true, {240, 245, 400, 175}, ui::colors::black, false, false},
    {ScreenId::right_status_bar, "DRYER_RIGHT_STATUS_BAR_WINDOW", " DRYER BAR STATUS", false, {240, 0, 400, 40}, ui::colors::black, true, false},
    {ScreenId::button_bar, "BUTTON_BAR_WINDOW", " DRYER BAR STATUS", false, {0, 420, 640, 55}, kLightGrey, true, false},
    {ScreenId::timer_select, "TIMER_SELECT_WINDOW", " SELECT TIMER TO MODIFY - 01", true, {0, 0, 640, 475}, ui::colors::black, false, true},
    {ScreenId::temp_select, "TEMP_SELECT_WINDOW", " SELECT TEMPERATURE SETPOINT TO MODIFY - 02", true, {0, 0, 640, 475}, ui::colors::black, false, true},
    {ScreenId::setup_selection, "SETUP_SELECTION_WINDOW", " SELECT HARDWARE SETUP PARAMETER TO MODIFY - 03", true, {0, 0, 640, 475}, ui::colors::black, false, true},
    {ScreenId::extended_setup_selection, "EXTENDED_SETUP_SELECTION_WINDOW_NEW", " SELECT SETUP PARAMETER TO MODIFY - 06", true, {0, 0, 640, 475}, ui::colors::black, false, true},
    {ScreenId::graph, "GRAPH_WINDOW", " GRAPH OF SELECTED DRYER VARIABLES", false, {240, 40, 400, 380}, ui::colors::grey, false, false},
    {ScreenId::dryer_pic, "DRYER_PIC_WINDOW", " SYSTEM STATUS", false, {0, 0, 240, 420}, ui::colors::grey, true, false},
    {ScreenId::batch_drying, "BATCH_DRYING_WINDOW", " BATCH DRYING TIMERS", true, {240, 40, 400, 205}, ui::colors::black, false, false},
}};
// clang-format on

// The graph's drawing area, a child of the graph window at (5, 5) in its client area.
inline constexpr ScreenEntry kDrawGraph{ScreenId::draw_graph, "DRAW_GRAPH_WINDOW", "", false,
                                       {5, 5, 380, 220}, ui::colors::black, false, false};

// Ids of the main window's commands and of the buttons the shell handles itself.
namespace cmd {
// This and the next four belong to the buttons of the main bar, handled in Shell::main_command.
inline constexpr int timers = 34817;
inline constexpr int temps = 34818;
inline constexpr int setup = 34819;
inline constexpr int view = 34820;
inline constexpr int misc = 34821;
// This command and the next are raised by the shell itself after a link message has set the
// matching request in the model.
inline constexpr int meter_roll_request = 34822;
inline constexpr int defaults_switch = 34823;

// Each return id is accepted only from its own selection screen; the same id from another screen
// is ignored.
inline constexpr int timer_select_return = 34836;
inline constexpr int temp_select_return = 34837;
inline constexpr int setup_select_return = 34879;
// Leads from the hardware setup page to the extended one, and the next id leads back. The extended
// page has no return to the main screen of its own.
inline constexpr int to_extended_setup = 36977;
inline constexpr int to_hardware_setup = 36980;

inline constexpr int manuals = 36895;
inline constexpr int exit_view = 36896;
inline constexpr int graph_view = 36897;
inline constexpr int chart_view = 36898;
inline constexpr int history = 36901;
inline constexpr int system_info = 36904;
inline constexpr int software_info = 36995;

// Takes the place of the HI-HEAT and LO-HEAT buttons when the batch has no separate heat stages;
// holding it reloads the HI-HEAT timer.
inline constexpr int batch_dry = 36958;
inline constexpr int batch_hi_heat = 36959;
inline constexpr int batch_lo_heat = 36960;
inline constexpr int batch_cool = 36961;
inline constexpr int batch_unload = 36962;
}  // namespace cmd

// Dialog resources the shell opens.
namespace dlg {
// Opened by number only when no setpoint editor function has been attached to the shell.
inline constexpr int setpoint_editor = 101;
inline constexpr int meter_roll_speed = 166;
inline constexpr int defaults_switch = 179;
inline constexpr int shutdown_history = 197;
inline constexpr int moisture_setpoint = 225;
inline constexpr int moisture_sensor_calibration = 223;
inline constexpr int unload_bushels_setup = 226;
inline constexpr int shutdown_help = 169;
inline constexpr int system_information = 440;
inline constexpr int software_release = 524;
}  // namespace dlg

}  // namespace orvane
