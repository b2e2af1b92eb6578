/*
 * Holds the templates of three dialogs: 196 picks the span of a graph, 245 the interval between
 * data log samples, and 258 switches long-term logging and deals with its files. They are plain
 * data in one table, which logging_dialogs() builds on its first call and hands out by reference.
 * Apart from kNoId, ids are unique within a template but not across the table: 1046 is the "8
 * HOUR" button in 196 and an option box in 258. A control therefore has to be addressed through
 * its dialog, not by id alone.
 */
#include "platform/ui/canvas.h"
#include "platform/catalogue/built_catalogue.h"
#include "resources/dialog_families.h"

namespace orvane::resources {

namespace {

using catalogue::control;
using ui::ControlType;

// Shared by the group box and the "Used Space:" caption of dialog 258, so a search for it cannot
// single out a control.
constexpr int kNoId = -1;

}  // namespace

// The static vector is built once, even if several threads make the first call, and the reference
// stays good until static objects are destroyed at exit.
const std::vector<ui::DialogTemplate>& logging_dialogs() {
    using T = ControlType;
    // Captions end at x 105 (10 + 95) and are right-aligned; the left-aligned value starts at 112,
    // so the two read as one phrase.
    constexpr unsigned kLabel = ui::align_right | ui::align_vcenter | ui::align_single_line;
    constexpr unsigned kValue = ui::align_left | ui::align_vcenter | ui::align_single_line;
    // Each choice is a button with its mark beside it; the program sets the marks.
    // clang-format off
    static const std::vector<ui::DialogTemplate> templates = {
        {196, "GRAPH SETUP - 25", {260, 214}, {
            control(T::option_box, 1049, "", {15, 12, 20, 30}),
            control(T::push_button, 1103, "1 HOUR", {40, 10, 205, 34}),
            control(T::option_box, 1050, "", {15, 52, 20, 30}),
            control(T::push_button, 1044, "2 HOURS", {40, 50, 205, 34}),
            control(T::option_box, 1051, "", {15, 92, 20, 30}),
            control(T::push_button, 1045, "4 HOURS", {40, 90, 205, 34}),
            control(T::option_box, 1052, "", {15, 132, 20, 30}),
            control(T::push_button, 1046, "8 HOUR", {40, 130, 205, 34}),
            control(T::push_button, 1008, "ACCEPT/EXIT", {40, 172, 205, 36}),
        }},
        {245, "Select Data Log Sample Time - 35", {320, 216}, {
            control(T::option_box, 1222, "", {15, 12, 20, 30}),
            control(T::push_button, 1223, "1 MINUTE", {40, 10, 265, 34}),
            control(T::option_box, 1224, "", {15, 52, 20, 30}),
            control(T::push_button, 1225, "5 MINUTE", {40, 50, 265, 34}),
            control(T::option_box, 1226, "", {15, 92, 20, 30}),
            control(T::push_button, 1227, "10 MINUTE", {40, 90, 265, 34}),
            control(T::option_box, 1228, "", {15, 132, 20, 30}),
            control(T::push_button, 1229, "15 MINUTE", {40, 130, 265, 34}),
            control(T::push_button, 1189, "ACCEPT / EXIT", {10, 172, 145, 38}),
            control(T::push_button, 1190, "CLEAR TABLE", {165, 172, 145, 38}),
        }},
        {258, "DAY DATA LOGGER SETUP - 19", {400, 270}, {
            control(T::group_box, kNoId, "LONG TERM DATA LOGGING", {10, 5, 380, 72}),
            control(T::option_box, 1262, "", {25, 32, 20, 30}),
            control(T::push_button, 2, "ON", {50, 30, 130, 36}),
            control(T::option_box, 1046, "", {205, 32, 20, 30}),
            control(T::push_button, 3, "OFF", {230, 30, 130, 36}),
            control(T::static_text, kNoId, "Used Space:", {10, 88, 95, 24}, kLabel),
            control(T::static_text, 1263, "0 %", {112, 88, 55, 24}, kValue),
            control(T::progress_bar, 1213, "", {170, 90, 220, 20}),
            control(T::push_button, 4, "DELETE DATA LOG FILE", {10, 124, 380, 40}),
            control(T::push_button, 5, "SEND DATA LOG FILES TO USB FLASH CARD", {10, 172, 380, 40}),
            control(T::push_button, 1219, "EXIT", {130, 222, 140, 40}),
        }},
    };
    // clang-format on
    return templates;
}

}  // namespace orvane::resources
