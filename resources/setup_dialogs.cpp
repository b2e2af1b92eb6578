/*
 * Lays out the editors for the timer and temperature setpoints and the hardware setup page as
 * lists of controls in pixel coordinates. The two editors share keypad(), which turns ten digit
 * ids and a position into keys; the hardware page uses small local helpers for its groups, choices
 * and SELECT buttons. setup_dialogs() builds the templates once and hands out the list.
 */
#include <string>

#include "resources/dialog_families.h"

namespace orvane::resources {

namespace {

using ui::ControlTemplate;
using ui::ControlType;
using ui::Rect;

// A keypad of ten digit keys and DELETE: 1 2 3 / 4 5 6 / 7 8 9 / 0 DELETE, from (left, top).
void keypad(std::vector<ControlTemplate>& out, const int (&digit_ids)[10], int delete_id, int left,
            int top) {
    constexpr int kKey = 60, kTall = 40, kGap = 5;
    // digit_ids is indexed by the digit itself, so the first id in a caller's list belongs to 0,
    // not to 1. From (20, 140), d = 5 gives column 1, row 1 and a key at (85, 185). A list with
    // fewer than ten ids would still compile and leave the missing digits with id 0.
    for (int d = 1; d <= 9; ++d) {
        const int col = (d - 1) % 3, row = (d - 1) / 3;
        out.push_back({ControlType::push_button, digit_ids[d], std::to_string(d),
                       Rect{left + col * (kKey + kGap), top + row * (kTall + kGap), kKey, kTall}});
    }
    const int bottom = top + 3 * (kTall + kGap);
    out.push_back({ControlType::push_button, digit_ids[0], "0", Rect{left, bottom, kKey, kTall}});
    // Covers the last two columns and their gap, 125 wide, so the whole keypad is 190 wide and 175
    // high.
    out.push_back({ControlType::push_button, delete_id, "DELETE",
                   Rect{left + kKey + kGap, bottom, 2 * kKey + kGap, kTall}});
}

ui::DialogTemplate timer_editor() {
    // The entry sits at (150, 40)-(398, 110), the default, maximum and minimum lines right of
    // it; the minutes keypad, the seconds keypad and the three actions below.
    ui::DialogTemplate t{.resource = 165,
                         .title = "MODIFYING TIMER SETPOINT - 21",
                         .client_size = {600, 335},
                         .controls = {}};
    auto& c = t.controls;
    // No control is placed above y 118; that strip is left to the entry and the lines beside it.
    c.push_back({ControlType::group_box, 1091, "MINUTES", Rect{10, 118, 210, 210}});
    c.push_back({ControlType::group_box, 1092, "SECONDS", Rect{225, 118, 210, 210}});
    // The ids follow the columns more than the digits: 1068, 1069 and 1070 are 1, 4 and 7. The
    // seconds keypad is the same layout 215 pixels to the right, as is its group box.
    keypad(c, {1046, 1068, 1071, 1072, 1069, 1074, 1076, 1070, 1075, 1077}, 1073, 20, 140);
    keypad(c, {1078, 1079, 1082, 1083, 1080, 1085, 1087, 1081, 1086, 1088}, 1084, 235, 140);
    c.push_back({ControlType::push_button, 1066, "DEFAULT", Rect{450, 140, 140, 40}});
    c.push_back({ControlType::push_button, 1090, "ACCEPT", Rect{450, 210, 140, 50}});
    c.push_back({ControlType::push_button, 1089, "CANCEL", Rect{450, 275, 140, 50}});
    return t;
}

ui::DialogTemplate setpoint_editor() {
    ui::DialogTemplate t{.resource = 101,
                         .title = "Modifying Temperature Setpoint - 22",
                         .client_size = {460, 315},
                         .controls = {}};
    auto& c = t.controls;
    keypad(c, {1002, 1003, 1007, 1008, 1004, 1009, 1011, 1005, 1010, 1012}, 1006, 60, 125);
    // The four actions are 45 apart, like the keypad's rows, so they line up with them at y 125,
    // 170, 215 and 260.
    c.push_back({ControlType::push_button, 1014, "DEFAULT", Rect{290, 125, 150, 40}});
    c.push_back({ControlType::push_button, 1015, "CLEAR", Rect{290, 170, 150, 40}});
    c.push_back({ControlType::push_button, 1013, "ACCEPT", Rect{290, 215, 150, 40}});
    c.push_back({ControlType::push_button, 1001, "CANCEL", Rect{290, 260, 150, 40}});
    return t;
}

ui::DialogTemplate hardware_setup() {
    // The length layout; the model layout hides and moves controls at run time.
    ui::DialogTemplate t{.resource = 164,
                         .title = "DRYER HARDWARE SETUP - 05",
                         .client_size = {620, 420},
                         .controls = {}};
    auto& c = t.controls;
    auto group = [&c](int id, const char* text, Rect r) {
        c.push_back({ControlType::group_box, id, text, r});
    };
    // The default width suits a single column of choices; the length grid passes 82, since its
    // columns are 86 apart and 120 would overlap.
    auto box = [&c](int id, const char* text, int x, int y, int w = 120) {
        c.push_back({ControlType::option_box, id, text, Rect{x, y, w, 22}});
    };
    auto select = [&c](int id, int x, int y) {
        c.push_back({ControlType::push_button, id, "SELECT", Rect{x, y, 120, 38}});
    };
    group(1268, "Number Modules", Rect{10, 5, 140, 150});
    box(1054, "Three", 22, 27);
    box(1055, "Two", 22, 52);
    box(1056, "One", 22, 77);
    select(1009, 20, 108);

    group(1269, "Number Fan/Heaters", Rect{160, 5, 150, 215});
    box(1051, "Six", 172, 27);
    box(1053, "Four", 172, 52);
    box(1048, "Three", 172, 77);
    box(1049, "Two", 172, 102);
    box(1050, "One", 172, 127);
    select(1008, 175, 170);

    group(1267, "Load System", Rect{320, 5, 140, 150});
    box(1059, "Dual Fill", 332, 27);
    box(1058, "Center Fill", 332, 52);
    box(1057, "End Fill", 332, 77);
    select(1010, 330, 108);

    group(1270, "Fuel", Rect{470, 5, 140, 175});
    box(1063, "Diesel", 482, 27);
    box(1062, "Vapor", 482, 52);
    box(1061, "Natural Gas", 482, 77);
    box(1060, "LP", 482, 102);
    select(1011, 480, 133);

    group(1266, "Dryer Length (ft)", Rect{10, 225, 450, 190});
    // Pairs with lengths by position, so an entry has to be added to or taken from both. The ids
    // jump from 1047 to 1064 and from 1069 to 1073, and the lengths from 28 ft to 34 ft, so
    // neither can be computed.
    const int length_ids[15] = {1045, 1046, 1047, 1064, 1065, 1066, 1067, 1068,
                                1069, 1073, 1074, 1075, 1076, 1077, 1078};
    const char* lengths[15] = {"8 ft",  "10 ft", "12 ft", "14 ft", "16 ft",
                               "18 ft", "20 ft", "22 ft", "24 ft", "26 ft",
                               "28 ft", "34 ft", "36 ft", "38 ft", "40 ft"};
    // Five to a row: i = 7 is 22 ft with id 1068, in column 2 of row 1, at (194, 274).
    for (int i = 0; i < 15; ++i)
        box(length_ids[i], lengths[i], 22 + (i % 5) * 86, 247 + (i / 5) * 27, 82);
    select(1012, 20, 335);

    group(1290, "Meter Roll Size", Rect{470, 190, 140, 85});
    box(1052, "4 inch", 482, 212);
    box(1294, "7 inch", 482, 240);

    c.push_back({ControlType::push_button, 1013, "ACCEPT/EXIT", Rect{470, 335, 140, 70}});
    return t;
}

}  // namespace

const std::vector<ui::DialogTemplate>& setup_dialogs() {
    static const std::vector<ui::DialogTemplate> templates = {
        timer_editor(),
        setpoint_editor(),
        hardware_setup(),
    };
    return templates;
}

}  // namespace orvane::resources
